/*
 * Finds another process's windows by walking the X server's window tree, and acts on them with
 * sent events and a window laid on top. WaitForWindow repeats the search that CountWindows runs
 * once, and the id it returns is what the remaining calls take. Everything goes through one
 * connection; without it, calls return zeros or do nothing. X errors are swallowed, so a window
 * that vanishes halfway shows up as a failed or empty answer.
 */
#include "support/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "support/WaitUntil.h"

namespace Nimb::Testing {

namespace {

Display* AsDisplay(void* d) { return static_cast<Display*>(d); }

// Xlib allocates the name, so it is copied and then freed here; a window without a name gives "".
std::string TitleOf(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Every window below the root, depth first (GLFW's window may be reparented by a manager).
void Collect(Display* display, Window window, std::vector<Window>& out) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // A window that vanished since its parent was queried fails here, and its subtree is left out.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    Collect(display, children[i], out);
  }
  if (children) XFree(children);
}

// The process id a window's owner announced in _NET_WM_PID, or -1.
long PidOf(Display* display, Window window) {
  // True looks the atom up without creating it: if it does not exist yet, no window can carry the
  // property.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return -1;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                         &data) == Success &&
      data) {
    // Xlib hands 32-bit properties back as an array of longs, whatever the size of a long, hence
    // the cast. A missing property or one of another type has no items, and the result stays -1.
    if (items == 1) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

std::vector<Window> Matching(Display* display, int pid, const std::string& title) {
  std::vector<Window> all, matching;
  Collect(display, DefaultRootWindow(display), all);
  for (Window w : all)
    if (PidOf(display, w) == pid && TitleOf(display, w) == title) matching.push_back(w);
  return matching;
}

}  // namespace

// Windows of other tests come and go on the shared display; a request about one that has just
// vanished must not end this test.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The handler applies to the whole process, not just this connection. Xlib's default one would
// print the error and exit.
X11Display::X11Display() : display(XOpenDisplay(nullptr)) { XSetErrorHandler(&IgnoreXErrors); }

X11Display::~X11Display() {
  if (display) XCloseDisplay(AsDisplay(display));
}

unsigned long X11Display::WaitForWindow(int pid, const std::string& title, int timeoutMs) {
  if (!display) return 0;
  unsigned long found = 0;
  WaitUntil(
      [&] {
        for (Window w : Matching(AsDisplay(display), pid, title)) {
          // IsViewable also requires every ancestor to be mapped, so a window inside a hidden
          // frame is not reported yet.
          XWindowAttributes attributes{};
          if (XGetWindowAttributes(AsDisplay(display), w, &attributes) &&
              attributes.map_state == IsViewable) {
            found = w;
            return true;
          }
        }
        return false;
      },
      timeoutMs, 50);
  return found;
}

int X11Display::CountWindows(int pid, const std::string& title) {
  if (!display) return 0;
  return static_cast<int>(Matching(AsDisplay(display), pid, title).size());
}

WindowGeometry X11Display::Geometry(unsigned long window) {
  WindowGeometry geometry;
  if (!display) return geometry;
  XWindowAttributes attributes{};
  // The attributes start zeroed, so a window that is gone has size 0, which CoverAndUncover takes
  // as nothing to cover.
  XGetWindowAttributes(AsDisplay(display), window, &attributes);
  Window child = 0;
  // The window's own corner is translated to the root, because the attributes give a position
  // relative to the parent, which may be a window manager's frame.
  XTranslateCoordinates(AsDisplay(display), window, DefaultRootWindow(AsDisplay(display)), 0, 0, &geometry.x,
                        &geometry.y, &child);
  geometry.width = attributes.width;
  geometry.height = attributes.height;
  return geometry;
}

void X11Display::RequestClose(unsigned long window) {
  if (!display) return;
  Display* d = AsDisplay(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(d, window, False, NoEventMask, &event);
  // Requests are buffered in this process; without the flush the event could wait there while the
  // test waits for its effect.
  XFlush(d);
}

void X11Display::SendKey(unsigned long window, const std::string& keyName, bool down) {
  if (!display) return;
  Display* d = AsDisplay(display);
  XEvent event{};
  event.xkey.type = down ? KeyPress : KeyRelease;
  event.xkey.display = d;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(d);
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  // The keycode comes from the server's current keyboard mapping. The modifier state stays 0, so
  // the key arrives as if no Shift or Ctrl were held.
  event.xkey.keycode = XKeysymToKeycode(d, XStringToKeysym(keyName.c_str()));
  XSendEvent(d, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(d);
}

void X11Display::CoverAndUncover(unsigned long window, unsigned long rgb) {
  if (!display) return;
  Display* d = AsDisplay(display);
  const WindowGeometry place = Geometry(window);
  if (place.width <= 0 || place.height <= 0) return;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // placed as asked, also under a window manager
  attributes.background_pixel = rgb;    // the 24-bit TrueColor visual of the test displays
  const Window cover =
      XCreateWindow(d, DefaultRootWindow(d), place.x, place.y, static_cast<unsigned int>(place.width),
                    static_cast<unsigned int>(place.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(d, cover);
  // Waits until the server has handled the mapping, so the cover has been up before it is
  // destroyed.
  XSync(d, False);  // mapped and painted
  XDestroyWindow(d, cover);
  // On return the cover is gone on the server too, so a capture taken next cannot still catch it.
  XSync(d, False);
}

}  // namespace Nimb::Testing
