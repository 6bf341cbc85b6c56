#include "hosts/desktop/account_password.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace desktop {
namespace {

struct Conversation {
    const std::string* user;
    const platform::SecretBytes* password;
};

int Converse(int count, const struct pam_message** messages, struct pam_response** responses,
             void* data) {
    if (count <= 0 || count > PAM_MAX_NUM_MSG) return PAM_CONV_ERR;
    auto* conversation = static_cast<Conversation*>(data);
    auto* answers =
        static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!answers) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        switch (messages[i]->msg_style) {
            case PAM_PROMPT_ECHO_OFF:
                // PAM owns the answer from here, and overwrites it before it frees it.
                answers[i].resp = strdup(conversation->password->c_str());
                break;
            case PAM_PROMPT_ECHO_ON:
                answers[i].resp = strdup(conversation->user->c_str());
                break;
            default:
                break;  // information and errors need no answer
        }
    }
    *responses = answers;
    return PAM_SUCCESS;
}

}  // namespace

std::string PamService() {
    const char* service = std::getenv("XSECURELOCK_PAM_SERVICE");
    // A name of /etc/pam.d, never a path.
    if (service && *service && !std::strchr(service, '/')) return service;
    return kDefaultPamService;
}

std::string AccountName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_name;
}

AccountCheck CheckAccountPassword(const std::string& service, const std::string& user,
                                  const platform::SecretBytes& password) {
    AccountCheck check;
    if (user.empty()) {
        check.message = "This account has no name.";
        return check;
    }
    if (password.Error() != platform::SecretError::None) {
        check.message = "The password is too long.";
        return check;
    }
    Conversation conversation{&user, &password};
    const pam_conv conv{&Converse, &conversation};
    pam_handle_t* handle = nullptr;
    int status = pam_start(service.c_str(), user.c_str(), &conv, &handle);
    if (status != PAM_SUCCESS) {
        check.message = handle ? pam_strerror(handle, status) : "PAM could not start.";
        if (handle) pam_end(handle, status);
        return check;
    }
    status = pam_authenticate(handle, 0);
    if (status == PAM_SUCCESS) {
        status = pam_acct_mgmt(handle, 0);
        // An expired password still proves the owner; changing it is for a terminal.
        if (status == PAM_NEW_AUTHTOK_REQD) status = PAM_SUCCESS;
    }
    if (status == PAM_SUCCESS) {
        pam_setcred(handle, PAM_REFRESH_CRED);
        check.ok = true;
    } else {
        check.message = pam_strerror(handle, status);
    }
    pam_end(handle, status);
    return check;
}

}  // namespace desktop
