#pragma once

#include <string>
#include <vector>

class CCommandLineInfo;

// The application object: the framework builds the static objects first, then calls InitInstance
// once and, when it returns true, Run once; Run's result is the process exit code.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance();
    virtual int Run();

    // Hands each parameter of the command line to the info object, in order.
    void ParseCommandLine(CCommandLineInfo& info);
    void Enable3dControls() {}

    void BeginWaitCursor();
    void EndWaitCursor();

    // The application title, which captions every message box: the program's name, "Vexlor".
    const std::string& AppName() const { return m_strAppName; }

    void* m_pMainWnd = nullptr;

private:
    friend int AfxWinMain(int argc, char** argv);
    std::string m_strAppName = "Vexlor";
    std::vector<std::string> m_arguments;
};

CWinApp* AfxGetApp();

// The title that captions every message box: the application's name, "Vexlor" before it exists.
std::string AfxGetAppTitle();

// The framework's entry: sets up the title and the front end, then InitInstance and Run.
int AfxWinMain(int argc, char** argv);

// Ends the process through the run-time library's normal exit (static objects are destroyed).
[[noreturn]] void AfxExit(int exitCode);

// Keeps the wait cursor up for the life of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
