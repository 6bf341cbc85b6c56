// A virtual X display for one test (Xvfb on a display number it picks itself, so parallel
// tests never meet), xsecurelock locking it with a chosen module, and input made through
// XTEST as a test's hand. Every process lives in a process group of its own and is killed
// with it when the test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Xlib stays out of this header: its macros clash with Qt's names.
typedef struct _XDisplay Display;

namespace desktoptest {

// A child process with its own group, environment and output file.
class Child {
  public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // `extraFd`, when not -1, becomes descriptor 3 of the child.
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& outputPath, int extraFd = -1);
    bool Running();
    // The exit status (or 128 + signal); -1 while it still runs after `ms`.
    int WaitExit(int ms);
    void Kill();
    pid_t Pid() const { return m_pid; }

  private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// The environment of this process, with changes; an empty value removes the variable.
std::map<std::string, std::string> Environment(
    const std::map<std::string, std::string>& changes = {});

class XSession {
  public:
    XSession() = default;
    ~XSession();
    // `serverArgs` go to Xvfb as well; without them the server must offer XTEST.
    bool Start(int width, int height, std::string* error,
               const std::vector<std::string>& serverArgs = {});
    const std::string& Name() const { return m_name; }
    Display* Dpy() const { return m_display; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Returns once the server has taken everything this connection sent.
    void Sync();
    // XTEST input, flushed at once.
    void MoveTo(int x, int y);
    void Button(bool down);
    void Key(const char* keysym);
    void Type(const std::string& text);
    // A second master pointer and keyboard (with their XTEST devices), as any client may
    // make; with `use`, this connection's XTEST input goes through it from then on.
    bool AddMasterPointer(const std::string& name);
    bool UseMasterPointer(const std::string& name);
    // From then on the hand is XTEST device events aimed at the slave pointer `name` (the
    // server's own mouse, which the module grabs): they arrive with that device's id.
    bool AimAtDevice(const std::string& name);
    // The whole screen as an image file (PNG by Qt, from the root window's pixels).
    bool SaveScreen(const std::string& path);
    // A mapped top-level window named `name` (WM_NAME): where it lies on the screen.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    bool FindWindow(const std::string& name, Area* area);
    // What another client (or the locker, when the screen changes) may do to any window.
    void ResizeWindow(unsigned long window, int width, int height);

  private:
    Child m_server;
    Display* m_display = nullptr;
    void* m_device = nullptr;  // the XDevice of AimAtDevice
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
};

// Runs `done` every 20 ms until it holds or `ms` pass.
bool WaitUntil(const std::function<bool()>& done, int ms);
std::string ReadText(const std::string& path);

}  // namespace desktoptest
