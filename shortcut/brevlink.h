#pragma once

#if defined(BREVLINK_BUILD) || defined(__GNUC__)
#define BREVLINK_EXPORT __attribute__((visibility("default")))
#else
#define BREVLINK_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Writes a freedesktop desktop entry at `link` (its full path, normally
// ending in ".desktop") that starts `target`, with `desc` as its comment.
// An existing file of that name is replaced. Texts are UTF-8. The entry's
// name is the link file's name without its extension. Returns 1 when the
// file was written, 0 when it could not be (a missing or read-only folder,
// an empty target or link path); the folder is never created.
BREVLINK_EXPORT int CreateLink(const char* target, const char* link, const char* desc);

#ifdef __cplusplus
}
#endif
