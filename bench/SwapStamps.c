// A preloaded library for bench/peers.sh: notes the time of every presented frame of the program it
// is loaded into, so that programs that print nothing about their frames (the peers) are counted
// exactly as the game is. Each call of glfwSwapBuffers, SDL_GL_SwapWindow or SDL_RenderPresent
// (whichever the program uses) appends the wall-clock time in nanoseconds since the epoch, as
// eight bytes, to the file named by SWAP_STAMPS_FILE, before the real call runs.
//   cc -shared -fPIC -O2 bench/SwapStamps.c -o libswapstamps.so -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int stampFile = -2;  // -2: not opened yet; -1: no file wanted or it cannot be opened

static void Stamp(void) {
  if (stampFile == -2) {
    const char* path = getenv("SWAP_STAMPS_FILE");
    stampFile = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
  }
  if (stampFile < 0) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
  if (write(stampFile, &ns, sizeof ns) != (ssize_t)sizeof ns) stampFile = -1;
}

void glfwSwapBuffers(void* window) {
  static void (*real)(void*) = NULL;
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "glfwSwapBuffers");
  Stamp();
  if (real) real(window);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*) = NULL;
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  Stamp();
  if (real) real(window);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*) = NULL;
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  Stamp();
  if (real) real(renderer);
}
