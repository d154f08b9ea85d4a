#pragma once
// The OpenGL entry points: epoxy's loader on the desktop, the GLES 3 headers (WebGL2) on the web.
// Shader sources carry no version line; the program prefixes the one its profile needs.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
