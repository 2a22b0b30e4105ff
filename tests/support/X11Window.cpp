#include "support/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace Nimb::Testing {

namespace {

Display* AsDisplay(void* d) { return static_cast<Display*>(d); }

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
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    out.push_back(children[i]);
    Collect(display, children[i], out);
  }
  if (children) XFree(children);
}

// The parent process id of `pid`, from /proc; 0 when unknown.
long ParentOf(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  char state = 0;
  long parent = 0;
  if (close == std::string::npos || std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) != 2) return 0;
  return parent;
}

// Whether the window's owner (its _NET_WM_PID) is a child process of this one. Tests share one
// display: windows of other tests, and this process's own game window, are not the program's.
bool OwnedByChild(Display* display, Window window) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &remaining,
                         &data) == Success && data && items == 1)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid > 0 && ParentOf(pid) == static_cast<long>(getpid());
}

std::vector<Window> Titled(Display* display, const std::string& title) {
  std::vector<Window> all, matching;
  Collect(display, DefaultRootWindow(display), all);
  for (Window w : all)
    if (TitleOf(display, w) == title && OwnedByChild(display, w)) matching.push_back(w);
  return matching;
}

}  // namespace

// Windows of other tests on the shared display come and go between two requests about them; the
// default handler would end the test process over such a vanished window.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

X11Display::X11Display() : display(XOpenDisplay(nullptr)) { XSetErrorHandler(&IgnoreXErrors); }

X11Display::~X11Display() {
  if (display) XCloseDisplay(AsDisplay(display));
}

unsigned long X11Display::WaitForWindow(const std::string& title, int timeoutMs) {
  if (!display) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    for (Window w : Titled(AsDisplay(display), title)) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(AsDisplay(display), w, &attributes) && attributes.map_state == IsViewable) return w;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return 0;
}

int X11Display::CountWindows(const std::string& title) {
  if (!display) return 0;
  return static_cast<int>(Titled(AsDisplay(display), title).size());
}

WindowGeometry X11Display::Geometry(unsigned long window) {
  WindowGeometry geometry;
  if (!display) return geometry;
  XWindowAttributes attributes{};
  XGetWindowAttributes(AsDisplay(display), window, &attributes);
  Window child = 0;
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
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);
}

}  // namespace Nimb::Testing
