/* Scrivlock: the Control Panel applet library (libscrivlock.so, installed on the device as
 * \Windows\Scrivlock.cpl). A host loads it with dlopen and uses exactly two exports.
 *
 * Conventions
 * - Texts are NUL-terminated UTF-16 (char16_t).
 * - Both exports run dialogs: call them on the thread that runs the process's Qt Widgets
 *   application (a QApplication must exist), and expect them to return only once their
 *   dialogs have closed. The dialogs appear on the process's device screen: the host's, when
 *   it made one before the call (the library and its host share the one framework library,
 *   libscrivframework.so, and its screen), else one the library makes.
 * - Window handles are opaque pointers; CPlApplet ignores its window argument.
 *
 * Control Panel protocol (CPlApplet)
 *   CPL_INIT        once after loading; registers the applet. Returns 1.
 *   CPL_GETCOUNT    the number of applets (1 after one CPL_INIT).
 *   CPL_NEWINQUIRE  `data` points at a NEWCPLINFO; fills size (468), appData (129), icon,
 *                   name and info for applet `index`; flags, helpContext and helpFile are
 *                   left as the host passed them. Returns 0.
 *   CPL_IDNAME      `data` points at a buffer of CPL_NAME_CHARS char16_t; receives the name,
 *                   cut to fit. Returns 1 (0 for an unknown index or a null buffer).
 *   CPL_SELECT,
 *   CPL_DBLCLK      opens applet `index` (the setup dialog) modally and returns 0 when it has
 *                   closed. A request that arrives while the dialog is open (from inside its
 *                   modal loop) brings the open dialog to the front instead. Returns 0.
 *   anything else   does nothing and returns 0 (CPL_INQUIRE, CPL_STOP and CPL_EXIT included).
 * An index that names no applet makes every message above except CPL_INIT and CPL_GETCOUNT
 * do nothing and return 0.
 *
 * The icon
 *   NEWCPLINFO.icon is a 32-bit handle of the process's icon table (0: no icon), the table
 *   of the framework library the library shares with its host. The host gets the image,
 *   32 x 32 pixels, with framework::IconFromHandle (framework/icon_handles.h). Handles stay
 *   valid for the life of the process.
 *
 * Power-on gate (PromptForPasswd)
 *   Runs the owner gate until the owner is recognised, then returns the stored fallback
 *   password (an empty text when none is stored) in a buffer allocated with the platform
 *   layer's local heap; the caller owns it and frees it with the matching free. The shell
 *   releases the device when the text checks against the system password.
 */
#ifndef SCRIVLOCK_H
#define SCRIVLOCK_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(__GNUC__)
#define SCRIVLOCK_API __attribute__((visibility("default")))
#else
#define SCRIVLOCK_API
#endif

#define CPL_INIT 1
#define CPL_GETCOUNT 2
#define CPL_INQUIRE 3 /* not answered: use CPL_NEWINQUIRE */
#define CPL_SELECT 4
#define CPL_DBLCLK 5
#define CPL_STOP 6 /* not answered */
#define CPL_EXIT 7 /* not answered */
#define CPL_NEWINQUIRE 8
#define CPL_IDNAME 100

#define CPL_NAME_CHARS 32
#define CPL_INFO_CHARS 64
#define CPL_HELPFILE_CHARS 128

/* The record of CPL_NEWINQUIRE: 468 bytes, every field at a fixed byte offset. */
typedef struct NEWCPLINFO {
    uint32_t size;                         /* 0: 468 after the call */
    uint32_t flags;                        /* 4 */
    uint32_t helpContext;                  /* 8 */
    uint32_t appData;                      /* 12: 129, the icon's resource number */
    uint32_t icon;                         /* 16: icon handle, see above */
    char16_t name[CPL_NAME_CHARS];         /* 20 */
    char16_t info[CPL_INFO_CHARS];         /* 84 */
    char16_t helpFile[CPL_HELPFILE_CHARS]; /* 212 */
} NEWCPLINFO;

#ifdef __cplusplus
#define SCRIVLOCK_STATIC_ASSERT static_assert
#else
#define SCRIVLOCK_STATIC_ASSERT _Static_assert
#endif
SCRIVLOCK_STATIC_ASSERT(sizeof(NEWCPLINFO) == 468, "NEWCPLINFO is 468 bytes");
SCRIVLOCK_STATIC_ASSERT(offsetof(NEWCPLINFO, icon) == 16, "icon at byte 16");
SCRIVLOCK_STATIC_ASSERT(offsetof(NEWCPLINFO, name) == 20, "name at byte 20");
SCRIVLOCK_STATIC_ASSERT(offsetof(NEWCPLINFO, info) == 84, "info at byte 84");
SCRIVLOCK_STATIC_ASSERT(offsetof(NEWCPLINFO, helpFile) == 212, "helpFile at byte 212");

/* The Control Panel entry; see the protocol above. */
SCRIVLOCK_API int32_t CPlApplet(void* window, uint32_t message, intptr_t index, intptr_t data);

/* The power-on gate; see above. `parentWindow` is the shell's window (may be null). */
SCRIVLOCK_API char16_t* PromptForPasswd(void* parentWindow);

typedef int32_t (*CPlAppletFunction)(void*, uint32_t, intptr_t, intptr_t);
typedef char16_t* (*PromptForPasswdFunction)(void*);

#ifdef __cplusplus
}
#endif

#endif /* SCRIVLOCK_H */
