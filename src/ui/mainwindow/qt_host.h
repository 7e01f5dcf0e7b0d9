#pragma once
// The desktop program's Host: how the core reaches the user through Qt windows.

#include "platform/host.h"

class QWidget;

namespace nolv {

class MainWindow;

class QtHost : public Host {
  public:
    explicit QtHost(MainWindow* main = nullptr) : main_(main) {}
    void SetMainWindow(MainWindow* main) { main_ = main; }

    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                     const std::string& title) override;
    void StatusbarText(int panel, const std::string& text) override;
    std::string StatusbarGet(int panel) override;
    void SetBusy(bool busy) override;
    void DoEvents() override;
    bool SetCaption(const std::string& text) override;
    void ShowRunLog(const std::string& path) override;
    void ShowRunLogWindow(const std::string& caption, const std::string& text) override;
    // Only file URLs of existing local files open, in the desktop's program for them.
    void OpenUrl(const std::string& url, std::function<void(bool)> verdict) override;
    bool SetWindowPlacement(const WindowPlacement& p) override;
    std::optional<WindowPlacement> GetWindowPlacement() override;
    std::string ChooseFile(bool save, const std::string& title, const std::string& filter,
                           const std::string& initial) override;

  private:
    bool ExitingAfterRun() const;

    MainWindow* main_;
    int busy_ = 0;
};

}  // namespace nolv
