#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace robustness {

using Bytes = std::vector<std::uint8_t>;

// One way of damaging a database file. The usage-map mutations hit the data pages that hold the rows a
// table definition names for its usage maps, or delete such a row.
enum class MutationKind {
    ByteFlips,
    PageTargetedFlips,
    FieldOverwrite,
    Truncation,
    ZeroedPage,
    SplicedPage,
    ZeroedUsageMapPage,
    SplicedUsageMapPage,
    DeletedUsageMapRow,
};

std::string KindName(MutationKind kind);
// Zeroed, spliced and truncated files keep every byte that is left where it was but lose whole pages
// (or their tails), and a deleted usage-map row loses the map: a reader can always tell, so it must
// never yield fewer rows without an error.
bool ChangesPageStructure(MutationKind kind);

// Damages copies of one seed file. Page-targeted mutations pick a kind of page first (header,
// table definition, data, long value, usage-map bitmap, the data pages holding usage-map rows) so that
// rare page kinds are hit as often as common ones. A spliced page is copied from elsewhere in the file
// or from a donor file of the same page size, and always from a page of another type or owner: a data
// page of the same table in its place could not be told from a sound one.
class Mutator {
public:
    Mutator(Bytes seed, std::size_t pageSize);
    // Pages of another file (which must outlive the mutator) that spliced pages may come from.
    void AddDonor(const Bytes& donor);

    // The mutant number index of this seed, always the same for the same index and generator seed.
    Bytes Mutate(std::uint64_t generatorSeed, std::uint64_t index, MutationKind& kind) const;

private:
    void FlipBytes(Bytes& bytes, std::mt19937_64& random) const;
    void FlipInPage(Bytes& bytes, std::mt19937_64& random) const;
    void OverwriteField(Bytes& bytes, std::mt19937_64& random) const;
    void Truncate(Bytes& bytes, std::mt19937_64& random) const;
    void ZeroPage(Bytes& bytes, std::size_t page) const;
    // False when no page of another type or owner turned up (the page is left alone).
    bool SplicePage(Bytes& bytes, std::size_t page, std::mt19937_64& random) const;
    // Splices the page when asked and a page of another type or owner turns up (true), else zeroes it.
    bool ZeroOrSplice(Bytes& bytes, std::size_t page, bool splice, std::mt19937_64& random) const;
    void DeleteUsageMapRow(Bytes& bytes, std::mt19937_64& random) const;
    std::size_t PickPage(std::mt19937_64& random) const;

    Bytes m_seed;
    std::size_t m_pageSize;
    std::vector<std::vector<std::size_t>> m_pagesByKind;
    std::vector<std::uint32_t> m_usageMapRows;  // page << 8 | row, as the table definitions name them
    std::vector<std::size_t> m_usageMapPages;   // the data pages those rows lie on
    std::vector<const std::uint8_t*> m_donorPages;
};

}  // namespace robustness
