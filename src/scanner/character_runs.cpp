#include "scanner/character_runs.h"

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
    return character_runs_detail::FindRunEnd<character_runs_detail::LineRun>(text, from);
}
