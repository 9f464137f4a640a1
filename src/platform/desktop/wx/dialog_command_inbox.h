#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

namespace vexlor::desktop {

// The commands that the desktop's dialogs give on the toolkit's thread (a click, Escape, a close
// request), waiting in order for the program's thread, which hands them to the dialogs' targets.
class DialogCommandInbox {
public:
    struct Command {
        unsigned dialog;  // the number of the dialog that gave it
        int controlId;
    };

    // On any thread.
    void Push(Command command) {
        const std::lock_guard lock(m_mutex);
        m_commands.push_back(command);
        m_waiting.store(true, std::memory_order_release);
    }

    // Whether a command waits; cheap enough for a look before every script.
    bool HasCommand() const { return m_waiting.load(std::memory_order_acquire); }

    // The oldest waiting command, which is then taken.
    std::optional<Command> Take() {
        const std::lock_guard lock(m_mutex);
        if (m_commands.empty()) {
            return std::nullopt;
        }
        const Command command = m_commands.front();
        m_commands.pop_front();
        m_waiting.store(!m_commands.empty(), std::memory_order_release);
        return command;
    }

private:
    std::mutex m_mutex;
    std::deque<Command> m_commands;
    std::atomic<bool> m_waiting = false;
};

}  // namespace vexlor::desktop
