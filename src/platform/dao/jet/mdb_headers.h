#pragma once

// libmdb's header. Debian's build is made with glib, which must come first: the header's extern "C"
// block would otherwise enclose glib's C++ parts. A build without glib (Windows) brings its own stand-in.
#if __has_include(<glib.h>)
#include <glib.h>
#endif
#include <mdbtools.h>
