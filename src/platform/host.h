#pragma once
// Host: the one way the core reaches the user. The core never shows a window; it asks the
// installed Host to show a message or a question, set a status-bar panel, show the busy
// pointer, let pending window events run once, show the run log, open a document, and so on.
// The desktop program installs a Qt host, nolv-run a headless one, tests a scripted one.
//
// New services are added as virtual members with a harmless default, so every host keeps
// building.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nolv {

// The application's title: the caption of the system's message boxes.
inline constexpr const char kAppTitle[] = "Nolv Hydraulics";

// Button sets and answers of message boxes, as the system uses them.
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

// Placement of the main window in twips; state 0 normal, 1 minimised, 2 maximised.
struct WindowPlacement {
    int state = 0;
    float top = 0, left = 0, width = 0, height = 0;
    // False when the settings held no place at all: the sizes above are then the fixed
    // fallbacks, and the window takes a first start's place instead.
    bool saved = true;
};

class Host {
  public:
    virtual ~Host() = default;

    // A message box; returns the button the user chose.
    virtual MsgAnswer MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::OK,
                             MsgIcon icon = MsgIcon::None, const std::string& title = {}) = 0;

    // A Yes/No question with a warning icon before an operation that changes the project: the
    // answer. `done` says what the operation does once answered Yes ("HMB overwrites all
    // compositions and properties."), for a host that answers by itself and says so instead of
    // asking.
    virtual MsgAnswer Confirm(const std::string& question, const std::string& /*done*/) {
        return MsgBox(question, MsgButtons::YesNo, MsgIcon::Exclamation);
    }

    // Status-bar panel 0..3 of the main window.
    virtual void StatusbarText(int /*panel*/, const std::string& /*text*/) {}
    virtual std::string StatusbarGet(int /*panel*/) { return {}; }
    // Busy (hourglass) pointer on or off.
    virtual void SetBusy(bool /*busy*/) {}
    // Let pending window events run once (the hydraulic iteration does this after each pass).
    virtual void DoEvents() {}
    // Caption of the main window; false when there is no main window.
    virtual bool SetCaption(const std::string& /*text*/) { return false; }
    // Show the run-log window with the text of the run log file.
    virtual void ShowRunLog(const std::string& /*path*/) {}
    // Show the run-log window modal with the caption and the log text; returns when closed.
    virtual void ShowRunLogWindow(const std::string& /*caption*/, const std::string& /*text*/) {}
    // Open an existing local document in its program (given as a file URL). `verdict` hears
    // whether a program took it: at once, or later from the window's event loop when the
    // desktop can tell only once its opener has ended. Never blocks the window meanwhile.
    virtual void OpenUrl(const std::string& /*url*/, std::function<void(bool)> verdict) {
        verdict(false);
    }
    // Main-window placement: the settings reader sets it, the writer reads it.
    virtual bool SetWindowPlacement(const WindowPlacement& /*p*/) { return false; }
    virtual std::optional<WindowPlacement> GetWindowPlacement() { return std::nullopt; }
    // File chooser: an empty result means cancelled.
    virtual std::string ChooseFile(bool /*save*/, const std::string& /*title*/,
                                   const std::string& /*filter*/, const std::string& /*initial*/) {
        return {};
    }
};

// The installed host. Before any is installed a headless host answers.
Host& host();
// Installs h (not owned; nullptr restores the headless default). Returns the previous one.
Host* SetHost(Host* h);

// A message as a run without a window prints it: without the closing "Press OK to ..." that
// asks for a button, line breaks as plain line feeds.
std::string HeadlessText(std::string text);

// Writes messages to stderr (as HeadlessText) and answers every question with a configurable
// default.
class HeadlessHost : public Host {
  public:
    explicit HeadlessHost(MsgAnswer defaultAnswer = MsgAnswer::OK) : answer_(defaultAnswer) {}
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                     const std::string& title) override;
    // Answers by itself and prints what was done on a line of its own: `done` for Yes, the
    // question and its answer otherwise.
    MsgAnswer Confirm(const std::string& question, const std::string& done) override;
    void SetDefaultAnswer(MsgAnswer a) { answer_ = a; }
    // Answer for a button set: the default when the set has it, else the set's first button.
    MsgAnswer AnswerFor(MsgButtons buttons) const;

  private:
    MsgAnswer answer_;
};

// For tests: records everything shown and answers questions from a script (in order; when
// the script runs out, the first button of the set).
class ScriptedHost : public Host {
  public:
    struct Shown {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
    };
    std::vector<Shown> messages;
    std::vector<MsgAnswer> script;
    std::vector<std::pair<int, std::string>> status;  // panel, text in call order
    std::vector<std::string> opened;                  // URLs passed to OpenUrl
    std::vector<std::string> runLogsShown;
    std::vector<std::pair<std::string, std::string>> runLogWindows;  // caption, text
    std::string caption;
    int doEvents = 0;
    bool openResult = true;

    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                     const std::string& title) override;
    void StatusbarText(int panel, const std::string& text) override;
    std::string StatusbarGet(int panel) override;
    void DoEvents() override { ++doEvents; }
    bool SetCaption(const std::string& text) override {
        caption = text;
        return true;
    }
    void ShowRunLog(const std::string& path) override { runLogsShown.push_back(path); }
    void ShowRunLogWindow(const std::string& title, const std::string& text) override {
        runLogWindows.emplace_back(title, text);
    }
    void OpenUrl(const std::string& url, std::function<void(bool)> verdict) override {
        opened.push_back(url);
        verdict(openResult);
    }

  private:
    std::string panels_[4];
};

// Installs a host for the lifetime of a scope (tests).
class ScopedHost {
  public:
    explicit ScopedHost(Host& h) : prev_(SetHost(&h)) {}
    ~ScopedHost() { SetHost(prev_); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

  private:
    Host* prev_;
};

}  // namespace nolv
