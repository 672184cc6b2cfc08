/*
 * Declares the table of GL function pointers that window and renderer code call through gl(). One
 * macro list drives both the table's members here and the lookups in GlApi::Load, so the two
 * cannot drift apart. Turning the header's prototypes off before including it leaves its types and
 * constants, so nothing here needs a GL library at link time. GameWindow::Open sets the context
 * flag and calls Load once a context exists; until that has succeeded the pointers must not be
 * called.
 */
#pragma once
// The GL entry points the renderer uses, loaded at run time from whichever context the window
// got: OpenGL ES 3.0 (phones, Mesa on the desktop) or desktop OpenGL 3.3 core as a fallback.
// Both expose the same functions for everything used here, so one table serves both.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

// Each row pairs a pointer type with a function name that lacks its "gl" prefix; Load puts the
// prefix back, so Viewport is looked up as "glViewport". To use another GL function, add one row,
// and both the member and its lookup follow. The type must be the one that belongs to the name,
// because Load casts the address without a check. The function must also exist in both ES 3.0 and
// desktop 3.3 core, since a single missing name makes Load fail and the window refuse to open.
// Every row but the last needs its trailing backslash.
#define FERRO_GL_FUNCTIONS(X)                                                                           \
  X(PFNGLGETSTRINGPROC, GetString)                                                                      \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                  \
  X(PFNGLGETERRORPROC, GetError)                                                                        \
  X(PFNGLVIEWPORTPROC, Viewport)                                                                        \
  X(PFNGLSCISSORPROC, Scissor)                                                                          \
  X(PFNGLENABLEPROC, Enable)                                                                            \
  X(PFNGLDISABLEPROC, Disable)                                                                          \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                                                    \
  X(PFNGLCLEARPROC, Clear)                                                                              \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                                                      \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                      \
  X(PFNGLCOLORMASKPROC, ColorMask)                                                                      \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                      \
  X(PFNGLCULLFACEPROC, CullFace)                                                                        \
  X(PFNGLFRONTFACEPROC, FrontFace)                                                                      \
  X(PFNGLCREATESHADERPROC, CreateShader)                                                                \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                                              \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                  \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                        \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                                                \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                              \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                                                \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                    \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                  \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                      \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                    \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                              \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                    \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                      \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                      \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                      \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                      \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                      \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                    \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                        \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                        \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                    \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                    \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                                    \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                              \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                          \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                          \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                          \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                  \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                    \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                                                  \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                              \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                    \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                              \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                            \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                  \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                                                    \
  X(PFNGLFINISHPROC, Finish)                                                                            \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                          \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                          \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                    \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                        \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                  \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                        \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                  \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                            \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                              \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)

// A call such as gl().Clear(mask) reads like a method call but goes through a pointer member. The
// pointers start null, and a call before Load would jump through null. Load assigns them in list
// order and returns at the first failure, so earlier members are then set while later ones keep
// what they held; the table is complete just when it returns true. Load leaves the context flag
// alone, so the caller sets it. Opening another window runs Load again on the same table and
// overwrites the addresses.
struct GlApi {
// Turns a row into a member declaration: X(PFNGLVIEWPORTPROC, Viewport) becomes "PFNGLVIEWPORTPROC
// Viewport = nullptr;". The semicolon belongs to the macro, because the list puts nothing between
// its rows. This helper is undefined right after use, so it does not leak into the files that
// include the header, while the list itself must stay defined for Gl.cpp to expand again with its
// loading macro.
#define FERRO_GL_MEMBER(type, name) type name = nullptr;
  FERRO_GL_FUNCTIONS(FERRO_GL_MEMBER)
#undef FERRO_GL_MEMBER
  bool es = true;  // OpenGL ES context (else desktop core profile)

  // Loads every entry point through `getProc`; false with the first missing name in `missing`.
  bool Load(void* (*getProc)(const char*), const char** missing);
};

// The table of the current context (one context per process).
GlApi& gl();
