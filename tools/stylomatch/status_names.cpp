#include "status_names.h"

namespace smcli {

std::string StatusName(VfStatus status) {
    switch (status) {
        case VF_RES_PASS_UPDATE:
            return "VF_RES_PASS_UPDATE";
        case VF_RES_FAIL:
            return "VF_RES_FAIL";
        case VF_RES_PASS_NO_UPDATE:
            return "VF_RES_PASS_NO_UPDATE";
        case VF_RES_EXACT_MATCH:
            return "VF_RES_EXACT_MATCH";
        case VF_RES_FAIL_ENROLL:
            return "VF_RES_FAIL_ENROLL";
        case VF_RES_WEAK_SIGN:
            return "VF_RES_WEAK_SIGN";
        case VF_BAD_TEMPLATE_AUTH:
            return "VF_BAD_TEMPLATE_AUTH";
        case VF_RES_SW_ERROR:
            return "VF_RES_SW_ERROR";
        case VF_OK:
            return "VF_OK";
        case VF_BAD_FEATURE_DATA:
            return "VF_BAD_FEATURE_DATA";
        case VF_BAD_TEMPLATE_DATA:
            return "VF_BAD_TEMPLATE_DATA";
        case VF_INPUT_ERROR:
            return "VF_INPUT_ERROR";
        case VF_NO_TIME:
            return "VF_NO_TIME";
        case VF_PASS_UPDATED:
            return "VF_PASS_UPDATED";
        case VF_PASS_NO_UPDATE:
            return "VF_PASS_NO_UPDATE";
        case VF_FAIL_EXACT_MATCH:
            return "VF_FAIL_EXACT_MATCH";
        case VF_INPUT_FULL:
            return "VF_INPUT_FULL";
        case VF_BAD_PARAM:
            return "VF_BAD_PARAM";
        case VF_NOT_INIT:
            return "VF_NOT_INIT";
    }
    return "unknown status " + std::to_string(status);
}

}  // namespace smcli
