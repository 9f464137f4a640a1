/*
 * Test code reads and sets the public members here directly, and the program drives the overrides.
 * Events run from the queue through PumpMessage to the command target that CreateDialogWindow
 * stored, while the nested Window writes changes back into the shared dialog_. The dialog's state
 * can therefore still be read after its window is destroyed. The front end must outlive the
 * windows it creates, and the target must live as long as commands are pumped.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/front_end.h"

// A front end for tests: records what the program shows and replays scripted events and answers.
class RecordingFrontEnd : public vexlor::framework::FrontEnd {
public:
    struct Box {
        std::string text;
        std::string caption;
        unsigned style;
    };
    struct DialogState {
        std::string caption;
        bool shown = false;
        std::map<int, std::string> texts;
        std::map<int, bool> enabled;
        unsigned short lower = 0;
        unsigned short upper = 100;
        int position = 0;
        int positionUpdates = 0;  // how often the bar was moved
    };
    enum class Event { Command, Quit };

    std::unique_ptr<vexlor::framework::DialogWindow> CreateDialogWindow(
        const vexlor::framework::DialogTemplate& dialog, vexlor::framework::DialogCommandTarget& target) override {
        m_target = &target;
        // dialog_ is updated, not reset: a second dialog replaces the caption and the entries of
        // its own control ids, but shown, the range, the position and entries of other ids stay
        // from the first.
        dialog_.caption = dialog.caption;
        for (const vexlor::framework::DialogControl& control : dialog.controls) {
            dialog_.texts[control.id] = control.text;
            dialog_.enabled[control.id] = true;
        }
        return std::make_unique<Window>(*this);
    }
    bool PeekMessage() override { return !events.empty(); }
    bool PumpMessage() override {
        // The queue must not be empty here, since front() on an empty deque is undefined;
        // PeekMessage tells whether an event is waiting.
        const auto [event, id] = events.front();
        events.pop_front();
        // A Quit event is consumed and ends the loop with false; events queued behind it stay in
        // the queue.
        if (event == Event::Quit) {
            return false;
        }
        // A command that arrives before a dialog was created is dropped, yet still counts as a
        // pumped message.
        if (m_target != nullptr) {
            m_target->OnDialogCommand(id);
        }
        return true;
    }
    bool OnIdle(long count) override {
        idleCounts.push_back(count);
        if (whenIdle) {
            whenIdle(count);
        }
        // True asks for another idle round. With idleRounds 3, counts 0 and 1 give true and count
        // 2 gives false; with the default 1, the first round is the last.
        return count < idleRounds - 1;
    }
    // The quit goes to the back of the queue, so commands already waiting are handled first. The
    // exit code is not kept.
    void PostQuitMessage(int) override { events.emplace_back(Event::Quit, 0); }
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
        boxes.push_back({text, caption, style});
        // Answers are used up in order, one for each box; once they run out, each box is answered
        // with 1.
        if (answers.empty()) {
            return 1;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void BeginWaitCursor() override { ++waitCursorDepth; }
    void EndWaitCursor() override { --waitCursorDepth; }
    vexlor::framework::FileChoice ChooseDatabaseFile() override {
        ++databaseChoices;
        return databaseChoice;
    }
    std::optional<vexlor::framework::StartFailure> OpenViewer(const std::string& path) override {
        viewedPaths.push_back(path);
        return viewerFailure;
    }
    std::string ViewerName() const override { return viewerName; }

    DialogState dialog_;
    std::deque<std::pair<Event, int>> events;
    std::vector<long> idleCounts;
    long idleRounds = 1;
    // Called at every idle round, once it is recorded: events it adds are taken by the next pump.
    std::function<void(long count)> whenIdle;
    std::vector<Box> boxes;
    std::deque<int> answers;
    // Back at 0 when each BeginWaitCursor had its EndWaitCursor; not 0 after a run means the pair
    // was unbalanced.
    int waitCursorDepth = 0;
    std::vector<std::string> viewedPaths;
    std::optional<vexlor::framework::StartFailure> viewerFailure;  // what OpenViewer answers
    std::string viewerName = "NotePad";                            // what ViewerName answers
    vexlor::framework::FileChoice databaseChoice;                  // what ChooseDatabaseFile answers
    int databaseChoices = 0;                                       // how often the chooser was offered

private:
    class Window : public vexlor::framework::DialogWindow {
    public:
        explicit Window(RecordingFrontEnd& owner) : m_owner(owner) {}
        void Show() override { m_owner.dialog_.shown = true; }
        void SetItemText(int id, const std::string& text) override { m_owner.dialog_.texts[id] = text; }
        void EnableItem(int id, bool enable) override { m_owner.dialog_.enabled[id] = enable; }
        void SetProgressRange(int, unsigned short lower, unsigned short upper) override {
            m_owner.dialog_.lower = lower;
            m_owner.dialog_.upper = upper;
        }
        void SetProgressPos(int, int position) override {
            // The position is stored as given, without clamping to the range, and the count rises
            // even when the value is unchanged.
            m_owner.dialog_.position = position;
            ++m_owner.dialog_.positionUpdates;
        }

    private:
        RecordingFrontEnd& m_owner;
    };

    vexlor::framework::DialogCommandTarget* m_target = nullptr;
};
