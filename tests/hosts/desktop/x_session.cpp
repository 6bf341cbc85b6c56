#include "tests/hosts/desktop/x_session.h"

#include <QImage>
// After Qt: Xlib defines macros (Status, CursorShape) that Qt's headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace desktoptest {

Child::~Child() {
    Kill();
}

bool Child::Start(const std::vector<std::string>& argv,
                  const std::map<std::string, std::string>& env, const std::string& outputPath,
                  int extraFd) {
    std::vector<std::string> envText;
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    const int rc = posix_spawnp(&m_pid, argp[0], &actions, &attr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) m_pid = -1;
    m_status = -1;
    return rc == 0;
}

bool Child::Running() {
    return WaitExit(0) == -1 && m_pid > 0;
}

int Child::WaitExit(int ms) {
    if (m_pid <= 0) return m_status;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // What it started goes with it.
            kill(-m_pid, SIGKILL);
            m_pid = -1;
            return m_status;
        }
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Child::Kill() {
    if (m_pid <= 0) return;
    kill(-m_pid, SIGTERM);
    if (WaitExit(2000) == -1) {
        kill(-m_pid, SIGKILL);
        WaitExit(5000);
    }
}

std::map<std::string, std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : changes) {
        if (v.empty())
            env.erase(k);
        else
            env[k] = v;
    }
    return env;
}

XSession::~XSession() {
    if (m_device) XCloseDevice(m_display, static_cast<XDevice*>(m_device));
    if (m_display) XCloseDisplay(m_display);
    m_server.Kill();
}

bool XSession::Start(int width, int height, std::string* error,
                     const std::vector<std::string>& serverArgs) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> argv = {"Xvfb", "-displayfd", "3",   "-screen", "0",
                                     screen, "-nolisten",  "tcp", "-noreset"};
    argv.insert(argv.end(), serverArgs.begin(), serverArgs.end());
    const bool started = m_server.Start(argv, Environment(), "/dev/null", fds[1]);
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        *error = "cannot start Xvfb";
        return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        *error = "Xvfb gave no display number";
        return false;
    }
    m_name = ":" + number;
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display) {
        *error = "cannot open " + m_name;
        return false;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    if (serverArgs.empty() && !XTestQueryExtension(m_display, &event, &errorBase, &major, &minor)) {
        *error = "no XTEST on " + m_name;
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void XSession::Sync() {
    XSync(m_display, False);
}

void XSession::MoveTo(int x, int y) {
    if (m_device) {
        int axes[2] = {x, y};
        XTestFakeDeviceMotionEvent(m_display, static_cast<XDevice*>(m_device), False, 0, axes, 2,
                                   CurrentTime);
    } else {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    }
    XFlush(m_display);
}

void XSession::Button(bool down) {
    if (m_device)
        XTestFakeDeviceButtonEvent(m_display, static_cast<XDevice*>(m_device), 1, down, nullptr, 0,
                                   CurrentTime);
    else
        XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
    XFlush(m_display);
}

bool XSession::AimAtDevice(const std::string& name) {
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_display, XIAllDevices, &count);
    int id = -1;
    for (int i = 0; i < count; ++i)
        if (info[i].use == XISlavePointer && name == info[i].name) id = info[i].deviceid;
    XIFreeDeviceInfo(info);
    if (id < 0) return false;
    m_device = XOpenDevice(m_display, static_cast<XID>(id));
    return m_device != nullptr;
}

void XSession::Key(const char* keysym) {
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XFlush(m_display);
}

void XSession::Type(const std::string& text) {
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    for (char c : text) {
        const char keysym[2] = {c, 0};
        // A capital is its letter's key with Shift held, as on a keyboard.
        const bool capital = c >= 'A' && c <= 'Z';
        if (capital) XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        Key(keysym);
        if (capital) {
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
            XFlush(m_display);
        }
    }
}

bool XSession::AddMasterPointer(const std::string& name) {
    int major = 2, minor = 2;
    if (XIQueryVersion(m_display, &major, &minor) != Success) return false;
    std::string text = name;
    XIAddMasterInfo add{};
    add.type = XIAddMaster;
    add.name = text.data();
    add.send_core = True;
    add.enable = True;
    const bool ok = XIChangeHierarchy(m_display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add),
                                      1) == Success;
    XSync(m_display, False);
    return ok;
}

bool XSession::UseMasterPointer(const std::string& name) {
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_display, XIAllMasterDevices, &count);
    int id = -1;
    for (int i = 0; i < count; ++i)
        if (info[i].use == XIMasterPointer && name + " pointer" == info[i].name)
            id = info[i].deviceid;
    XIFreeDeviceInfo(info);
    if (id < 0) return false;
    const bool ok = XISetClientPointer(m_display, None, id) == Success;
    XSync(m_display, False);
    return ok;
}

bool XSession::SaveScreen(const std::string& path) {
    XImage* image =
        XGetImage(m_display, DefaultRootWindow(m_display), 0, 0, static_cast<unsigned>(m_width),
                  static_cast<unsigned>(m_height), AllPlanes, ZPixmap);
    if (!image) return false;
    QImage out(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            out.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    return out.save(QString::fromStdString(path));
}

void XSession::ResizeWindow(unsigned long window, int width, int height) {
    XResizeWindow(m_display, static_cast<Window>(window), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XFlush(m_display);
}

bool XSession::FindWindow(const std::string& name, Area* area) {
    const Window root = DefaultRootWindow(m_display);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, root, &rootReturn, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes{};
        if (!XFetchName(m_display, children[i], &title) || !title) continue;
        const bool named = name == title;
        XFree(title);
        if (!named || !XGetWindowAttributes(m_display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        Window child = 0;
        XTranslateCoordinates(m_display, children[i], root, 0, 0, &area->x, &area->y, &child);
        area->width = attributes.width;
        area->height = attributes.height;
        found = true;
    }
    if (children) XFree(children);
    return found;
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace desktoptest
