#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace robustness {

using Bytes = std::vector<std::uint8_t>;

// One way of damaging a database file.
enum class MutationKind { ByteFlips, PageTargetedFlips, FieldOverwrite, Truncation };

std::string KindName(MutationKind kind);

// Damages copies of one seed file. Page-targeted mutations pick a kind of page first (header,
// table definition, data, long value, usage map) so that rare page kinds are hit as often as common ones.
class Mutator {
public:
    Mutator(Bytes seed, std::size_t pageSize);

    // The mutant number index of this seed, always the same for the same index and generator seed.
    Bytes Mutate(std::uint64_t generatorSeed, std::uint64_t index, MutationKind& kind) const;

private:
    void FlipBytes(Bytes& bytes, std::mt19937_64& random) const;
    void FlipInPage(Bytes& bytes, std::mt19937_64& random) const;
    void OverwriteField(Bytes& bytes, std::mt19937_64& random) const;
    void Truncate(Bytes& bytes, std::mt19937_64& random) const;
    std::size_t PickPage(std::mt19937_64& random) const;

    Bytes m_seed;
    std::size_t m_pageSize;
    std::vector<std::vector<std::size_t>> m_pagesByKind;
};

}  // namespace robustness
