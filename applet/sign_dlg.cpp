#include "applet/sign_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "applet/resources/scrivlock_resources.h"
#include "applet/sign_tips_dlg.h"
#include "framework/pen_kind.h"
#include "framework/shell.h"
#include "lock/settings_store.h"
#include "scriv_version.h"

namespace scrivlock {

using framework::CPoint;
using framework::CRect;
using framework::CWnd;

namespace {

static_assert(static_cast<int>(framework::PenKind::Stylus) ==
              static_cast<int>(CaptureSource::Stylus));

constexpr uint8_t kPenTouch = 1;
constexpr uint8_t kPenLift = 2;
// The enrolled shape is drawn this many pixels above where its offsets alone would put it.
constexpr int32_t kEnrolledShapeRaise = 21;

// Truncation toward zero of a non-negative scaled coordinate; huge values stop at the limit.
int32_t TruncateScaled(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace

CSignDlg::CSignDlg(int32_t dialogMode, const std::u16string& ownerName, CWnd* parent)
    : CFullScreenDlg(IDD_SIGN, parent),
      m_nMode(dialogMode),
      m_strOwner(ownerName),
      m_enrollment(*this, m_record, ownerName),
      m_attempt(*this, m_record, ownerName,
                dialogMode == kModeGate ? AttemptPlace::Gate : AttemptPlace::OwnersTest) {
    // Every registration signature is also a reference of the trajectory verifier.
    m_enrollment.CollectReferences(true);
}

CSignDlg CSignDlg::ForGate(const std::u16string& ownerName, CWnd* parent) {
    return CSignDlg(kModeGate, ownerName, parent);
}

CSignDlg CSignDlg::ForRegistration(const std::u16string& ownerName, CWnd* parent) {
    return CSignDlg(kModeRegister, ownerName, parent);
}

CSignDlg CSignDlg::ForTestVerification(const std::u16string& ownerName, CWnd* parent) {
    return CSignDlg(kModeTest, ownerName, parent);
}

int32_t CSignDlg::VerifyFlag() const {
    if (Enrolls()) return m_enrollment.State() == EnrollmentState::CollectingPasses ? 1 : 0;
    return m_attempt.State() == AttemptState::Matched ? 0 : 1;
}

CSignDlg::~CSignDlg() {
    m_bmpBackground.DeleteObject();
}

BEGIN_MESSAGE_MAP(CSignDlg, CFullScreenDlg)
ON_PAINT()
ON_LBUTTONDOWN()
ON_MOUSEMOVE()
ON_LBUTTONUP()
ON_COMMAND(IDC_SIGN_ACCEPT, OnAccept)
ON_COMMAND(IDC_SIGN_RESIGN, OnReSign)
ON_COMMAND(IDC_SIGN_PASSWORD, OnPassword)
END_MESSAGE_MAP()

bool CSignDlg::OnInitDialog() {
    // The shell takes its requests both before and after the base initialisation.
    RequestFullScreen();
    CFullScreenDlg::OnInitDialog();
    RequestFullScreen();
    framework::ShellFullScreen(*this, framework::kShellHideStartIcon);

    m_pCompressed = std::make_unique<VfPoint[]>(kCompressedCapacity);
    m_pSamples = std::make_unique<PenSample[]>(kSampleCapacity);

    // The pad control only marks where the pad is; its window must not take the pen.
    if (CWnd* pad = GetDlgItem(IDC_SIGN_PAD)) {
        pad->GetWindowRect(&m_rcPad);
        ScreenToClient(&m_rcPad);
        pad->MoveWindow(0, 0, 0, 0);
    }

    if (VerifyFlag())
        if (CWnd* title = GetDlgItem(IDC_SIGN_TITLE)) title->SetWindowText(u"Submit Secret Sign");
    if (CWnd* version = GetDlgItem(IDC_SIGN_VERSION))
        version->SetWindowText(scriv_version::kApplet);

    m_nSamples = 0;
    m_dwStartTick = 0;
    m_dwLastTick = 0;
    CRect window;
    GetWindowRect(&window);
    m_nWindowTop = window.top;

    if (m_nMode == kModeGate && ReadAllowPassword())
        if (CWnd* password = GetDlgItem(IDC_SIGN_PASSWORD)) {
            password->EnableWindow(true);
            password->ShowWindow(framework::ShowCommand::Show);
        }

    KeepKeysOffThePad();
    if (Enrolls() && !VerifyFlag()) {
        CSignTipsDlg tips(nullptr);
        tips.DoModal();
    }
    // No control takes the keyboard before the owner moves there with Tab.
    return false;
}

int32_t CSignDlg::StoredY(int32_t clientY) const {
    return clientY == 0 ? 0 : clientY - m_nWindowTop;
}

bool CSignDlg::AppendSample(uint8_t state, int32_t x, int32_t y, uint32_t time) {
    if (!m_pSamples || m_nSamples >= kSampleLimit) return false;
    PenSample& s = m_pSamples[m_nSamples++];
    s = PenSample{};
    s.penState = state;
    s.x = x;
    s.y = y;
    s.time = time;
    return true;
}

// Times are the pen messages' own, so a pen that queued up behind a repaint keeps its pace.
void CSignDlg::StartSignature(CPoint point) {
    m_dwStartTick = framework::GetMessageTime();
    m_captureSource = static_cast<CaptureSource>(framework::LastPenKind());
    AppendSample(kPenTouch, point.x, StoredY(point.y), 0);
}

void CSignDlg::OnLButtonDown(unsigned flags, CPoint point) {
    if (!m_bDone) {
        m_bPenDown = 1;
        if (m_nSamples < kSampleLimit) {
            m_ptLast = point;
            if (m_dwStartTick == 0) {
                if (m_rcPad.PtInRect(point)) StartSignature(point);
            } else {
                m_dwLastTick = framework::GetMessageTime();
                const uint32_t elapsed = m_dwLastTick - m_dwStartTick;
                // The lift marker is repeated at the touch, so every gap has both its ends.
                if (m_nSamples > 0 && m_pSamples[m_nSamples - 1].penState == kPenLift)
                    AppendSample(kPenLift, 0, 0, elapsed);
                AppendSample(kPenTouch, point.x, StoredY(point.y), elapsed);
            }
        }
    }
    CFullScreenDlg::OnLButtonDown(flags, point);
}

void CSignDlg::OnMouseMove(unsigned flags, CPoint point) {
    if (!m_bDone) {
        if (m_dwStartTick == 0) {
            if (m_rcPad.PtInRect(point)) StartSignature(point);
        } else {
            m_dwLastTick = framework::GetMessageTime();
            if (m_bPenDown && m_nSamples < kSampleLimit) {
                m_ptCurrent = point;
                CRect repaint{point.x - 1, point.y - 1, point.x + 1, point.y + 1};
                repaint.InflateRect(std::abs(point.x - m_ptLast.x) + 5,
                                    std::abs(point.y - m_ptLast.y) + 5);
                CRect clipped;
                clipped.IntersectRect(repaint, m_rcPad);
                m_ptLast = point;
                AppendSample(kPenTouch, point.x, StoredY(point.y), m_dwLastTick - m_dwStartTick);
                if (!clipped.IsRectEmpty()) InvalidateRect(&clipped, true);
            }
        }
    }
    CFullScreenDlg::OnMouseMove(flags, point);
}

void CSignDlg::OnLButtonUp(unsigned flags, CPoint point) {
    if (!m_bDone && m_dwStartTick != 0) {
        m_bPenDown = 0;
        m_dwLastTick = framework::GetMessageTime();
        AppendSample(kPenLift, 0, 0, m_dwLastTick - m_dwStartTick);
    }
    CFullScreenDlg::OnLButtonUp(flags, point);
}

void CSignDlg::OnPaint() {
    framework::CPaintDC dc(this);
    if (!m_bmpBackground.IsLoaded()) m_bmpBackground.LoadBitmap(IDB_PAD_BACKGROUND);
    if (m_bmpBackground.IsLoaded()) dc.DrawBitmap(0, 0, m_bmpBackground);
    dc.SetBkMode(framework::BkMode::Transparent);

    bool newStroke = true;
    for (int32_t i = 0; m_pSamples && i < m_nSamples; ++i) {
        const PenSample& s = m_pSamples[i];
        const int32_t x = s.x;
        const int32_t y = s.y == 0 ? 0 : s.y + m_nWindowTop;
        if (x == 0 && y == 0) {
            newStroke = true;
        } else if (newStroke) {
            dc.MoveTo(x, y);
            newStroke = false;
        } else if (!VerifyFlag()) {
            dc.LineTo(x, y);
        }
    }
    DrawStaticTexts(dc);
}

// The statics sit under the background bitmap's window, so their texts are drawn here, hidden
// or not.
void CSignDlg::DrawStaticTexts(framework::CDC& dc) {
    namespace st = framework::style;
    for (CWnd* child : GetChildren()) {
        if (child->GetClassName() != u"static") continue;
        const uint32_t style = child->GetStyle();
        const uint32_t type = style & st::kStaticTypeMask;
        if (type == st::kStaticBitmap) continue;
        unsigned format = framework::dt::kLeft;
        if (type == st::kStaticCenter)
            format = framework::dt::kCenter;
        else if (type == st::kStaticRight)
            format = framework::dt::kRight;
        if (type == st::kStaticLeft || type == st::kStaticCenter || type == st::kStaticRight)
            format |= framework::dt::kWordBreak;
        else
            format |= framework::dt::kSingleLine;
        if (style & st::kStaticNoPrefix) format |= framework::dt::kNoPrefix;
        CRect rect;
        child->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The version's box, rounded to pixels, ends one past the screen's edge: aligned to
        // that edge, its last digit would be cut off.
        CRect client;
        GetClientRect(&client);
        rect.IntersectRect(rect, client);
        dc.DrawText(child->GetWindowText(), &rect, format);
    }
}

void CSignDlg::ClearPad() {
    m_nSamples = 0;
    m_dwStartTick = 0;
    m_dwLastTick = 0;
    m_bDone = 0;
    Invalidate(true);
}

void CSignDlg::ShowEnrolledSign() {
    uint32_t pairs = 0;
    if (m_record.shapeLength >= 3) {
        if (m_record.shapeForm == 1)
            pairs = (m_record.shapeLength - 3) / 2;
        else if (m_record.shapeForm == 0)
            pairs = (m_record.shapeLength - 3) / 4;
    }
    pairs = std::min<uint32_t>(pairs, kShapeCapacity);
    if (!m_pCompressed) m_pCompressed = std::make_unique<VfPoint[]>(kCompressedCapacity);
    if (!m_pSamples) m_pSamples = std::make_unique<PenSample[]>(kSampleCapacity);

    const bool bytes = m_record.shapeForm == 1;
    for (uint32_t i = 0; i < pairs; ++i) {
        const ShapePoint& p = m_record.shapePoints[i];
        m_pCompressed[i] = {bytes ? (p.x & 0xFFu) : p.x, bytes ? (p.y & 0xFFu) : p.y};
    }
    m_nCompressedCount = pairs;

    uint32_t largestX = pairs ? m_pCompressed[0].x : 0;
    uint32_t largestY = pairs ? m_pCompressed[0].y : 0;
    for (uint32_t i = 0; i < pairs; ++i) {
        const VfPoint& p = m_pCompressed[i];
        if (p.x == 0 && p.y == 0) continue;
        largestX = std::max(largestX, p.x);
        largestY = std::max(largestY, p.y);
    }

    const int w = m_rcPad.Width();
    const int h = m_rcPad.Height();
    // A shape without extent in one direction is scaled by the other alone.
    float scale = 1.0f;
    const bool byX = largestX > 0;
    const bool byY = largestY > 0;
    const float scaleX = byX ? 0.8f * static_cast<float>(w - 1) / static_cast<float>(largestX) : 0;
    const float scaleY = byY ? 0.8f * static_cast<float>(h - 1) / static_cast<float>(largestY) : 0;
    if (byX && byY)
        scale = std::min(scaleX, scaleY);
    else if (byX)
        scale = scaleX;
    else if (byY)
        scale = scaleY;

    // Half the room the scaled shape leaves in the pad, on each side.
    auto offset = [](int extent, uint32_t largest, float factor) {
        const uint32_t room = static_cast<uint32_t>(std::max(extent - 1, 0));
        const uint32_t span =
            static_cast<uint32_t>(TruncateScaled(static_cast<float>(largest) * factor));
        return static_cast<int32_t>((room - std::min(span, room)) / 2);
    };
    const int32_t offsetX = offset(w, largestX, scale);
    const int32_t offsetY = offset(h, largestY, scale);

    m_nSamples = 0;
    for (uint32_t i = 0; i < pairs && m_nSamples < kSampleLimit; ++i) {
        const VfPoint& p = m_pCompressed[i];
        if (p.x == 0 && p.y == 0) {
            AppendSample(kPenLift, 0, 0, 0);
            continue;
        }
        const int32_t x = TruncateScaled(static_cast<float>(p.x) * scale) + m_rcPad.left + offsetX;
        const int32_t y = TruncateScaled(static_cast<float>(p.y) * scale) + offsetY -
                          kEnrolledShapeRaise + m_rcPad.top;
        AppendSample(kPenTouch, x, y, 0);
    }
    Invalidate(true);
}

void CSignDlg::OnReSign() {
    // After a match another verification may follow; after a completion, more passes.
    if (Enrolls())
        m_enrollment.ReSign();
    else
        m_attempt.ReSign();
    ClearPad();
    if (CWnd* accept = GetDlgItem(IDC_SIGN_ACCEPT)) {
        accept->SetWindowText(u"Accept");
        accept->EnableWindow(true);
    }
}

void CSignDlg::OnPassword() {
    // Read again now: the setup dialog of another process may have forbidden it meanwhile.
    if (ReadAllowPassword()) EndDialog(kResultSwitchDialog);
}

}  // namespace scrivlock
