#pragma once
// Symbols the host program takes from the control library. CMake defines zumbel_EXPORTS
// while it builds the library itself.
#include <QtGlobal>

#if defined(zumbel_EXPORTS)
#define ZUMBEL_EXPORT Q_DECL_EXPORT
#else
#define ZUMBEL_EXPORT Q_DECL_IMPORT
#endif
