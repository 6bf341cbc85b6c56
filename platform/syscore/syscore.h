/* The device's system password (libsyscore.so), bound by name at run time.
 *
 * - Texts are NUL-terminated UTF-16; a null pointer is the empty text.
 * - Functions return 1 for success, 0 for failure.
 * - The password is kept only as a salted, slow hash in the device root (owner-only file).
 *   SCRIVLOCK_PWHASH_LIMITS may raise the hash cost of new passwords above "interactive"
 *   (the default): "moderate", "sensitive". Only the tests' build of this library
 *   (libsyscore-testing.so, never shipped) also takes "min".
 * - A state file that cannot be read (damaged, cut short, unreadable) is never taken for
 *   "no password": nothing matches it, nothing but RestorePassword replaces it.
 */
#ifndef SYSCORE_H
#define SYSCORE_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

#if defined(SYSCORE_BUILDING)
#define SYSCORE_API __attribute__((visibility("default")))
#else
#define SYSCORE_API
#endif

/* Replaces the system password. With one set, `oldPassword` must match it; without one it
 * must be empty. An empty `newPassword` removes the password (and deactivates it). */
SYSCORE_API int SetPassword(const char16_t* oldPassword, const char16_t* newPassword);

/* Switches the power-on password on (non-zero `active`) or off. With a password set,
 * `password` must match it; without one, only switching off succeeds. */
SYSCORE_API int SetPasswordActive(int active, const char16_t* password);

/* For the shell: 1 when `password` matches the system password (the empty text matches
 * when none is set). */
SYSCORE_API int CheckPassword(const char16_t* password);

/* For the shell: 1 when a password is set and active. */
SYSCORE_API int GetPasswordActive(void);

/* For the shell, which must tell "off" from "cannot tell": 1 when a password is set and
 * active; 0 when the state reads as no active password (none set, switched off, or no state
 * at all, as on a new device); -1 when the state exists but cannot be read. */
SYSCORE_API int GetPasswordState(void);

/* For the shell, once its power-on prompt recognised the owner while the state held no
 * password or could not be read: writes a fresh state with `password` (empty: none) and the
 * active flag. Refused while a readable state holds a password (only SetPassword replaces
 * that), and for an active flag without a password. */
SYSCORE_API int RestorePassword(const char16_t* password, int active);

typedef int (*SetPasswordFunction)(const char16_t*, const char16_t*);
typedef int (*SetPasswordActiveFunction)(int, const char16_t*);
typedef int (*CheckPasswordFunction)(const char16_t*);
typedef int (*GetPasswordActiveFunction)(void);
typedef int (*GetPasswordStateFunction)(void);
typedef int (*RestorePasswordFunction)(const char16_t*, int);

#ifdef __cplusplus
}
#endif

#endif /* SYSCORE_H */
