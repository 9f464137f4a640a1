#pragma once

// The framework (src/platform/framework): the application object, files, text formatting, settings,
// message boxes and dialogs over a front end (console, or the desktop in wx/). It is the bottom layer
// and includes nothing of ours.

#include <string>
#include <vector>

namespace vexlor::framework {

class CCommandLineInfo;
class FrontEnd;

// The application object: AfxWinMain calls InitInstance once and, when it returns true, Run once;
// Run's result is the process exit code.
class CWinApp {
public:
    // appName names the application: it captions every message box (AfxGetAppName).
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance();
    virtual int Run();

    // Hands each parameter of the command line to the info object, in order.
    void ParseCommandLine(CCommandLineInfo& info);

    // The application's name, as given to the constructor (null when none was).
    const char* m_pszAppName;

private:
    friend int AfxWinMain(CWinApp& app, int argc, char** argv);
    std::vector<std::string> m_arguments;
};

// The name of the application: that of the latest application object made with a name, which main's
// last handler still reads once the object has ended; before any, the program file's name.
std::string AfxGetAppName();

// The title that captions every message box: the application's name.
std::string AfxGetAppTitle();

// The framework's entry: hands the command line to the application, then InitInstance and Run.
// Returns 1 when InitInstance fails, otherwise Run's result.
int AfxWinMain(CWinApp& app, int argc, char** argv);

// Ends the program with an exit code from anywhere below main, once whatever had to be shown was
// shown: main returns the code, so the destructors on the way up run. It is an ending, not a failure,
// and so derives from no exception type of a failure.
class ProgramEnd {
public:
    explicit ProgramEnd(int exitCode) : m_exitCode(exitCode) {}
    int ExitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};

// Keeps the front end's wait cursor up for the life of the object.
class CWaitCursor {
public:
    explicit CWaitCursor(FrontEnd& frontEnd);
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    FrontEnd& m_frontEnd;
};

}  // namespace vexlor::framework
