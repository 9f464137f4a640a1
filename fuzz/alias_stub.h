#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scanner/alias_lookup.h"

// Answers by the length of the attach text, two bits of the answers for each length modulo four:
// Internet Explorer, another module, or no single row.
class AliasStub final : public vexlor::scanner::AttachAliasLookup {
public:
    explicit AliasStub(std::uint8_t answers) : m_answers(answers) {}

    std::optional<std::string> FindModule(const std::string& attachName) override {
        switch ((m_answers >> (attachName.size() % 4 * 2)) & 3) {
        case 0:
            return std::string("IEXPLORE.EXE");
        case 1:
            return std::string("IE4.EXE");
        case 2:
            return std::string("NOTEPAD.EXE");
        default:
            return std::nullopt;
        }
    }

private:
    std::uint8_t m_answers;
};
