/* The device's system password (libsyscore.so), bound by name at run time.
 *
 * - Texts are NUL-terminated UTF-16; a null pointer is the empty text.
 * - Functions return 1 for success, 0 for failure.
 * - The password is kept only as a salted, slow hash in the device root (owner-only file).
 *   SCRIVLOCK_PWHASH_LIMITS selects the hash cost of new passwords: "interactive" (the
 *   default), "moderate", "sensitive", or "min" (tests only).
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

typedef int (*SetPasswordFunction)(const char16_t*, const char16_t*);
typedef int (*SetPasswordActiveFunction)(int, const char16_t*);
typedef int (*CheckPasswordFunction)(const char16_t*);
typedef int (*GetPasswordActiveFunction)(void);

#ifdef __cplusplus
}
#endif

#endif /* SYSCORE_H */
