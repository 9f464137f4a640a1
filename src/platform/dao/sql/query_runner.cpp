/*
 * Runs a bound plan with a set of parameter values and returns the rows with their order. Run
 * checks and converts the parameters, creates an Evaluation, and lets one of three routes feed it
 * rows: a hashed index kept between runs, a plain scan, or a join of two tables. The routes use
 * hashes only to find candidates and confirm them with CellsEqual. Evaluation collects the output
 * cells and Finish sorts row numbers at the end. The index is filled in the first run that needs
 * it and reused from then on, so runs on one QueryRunner must not overlap.
 */
#include "platform/dao/sql/query_runner.h"

#include <algorithm>
#include <unordered_map>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/sql/cell_values.h"

namespace vexlor::dao::sql {
namespace {

// The slots of a row: those of the first table's row, then those of the joined table's row.
class RowView {
public:
    // Borrows both rows, which must outlive the view. Either pointer may be null as long as no
    // slot on that side is read, which lets a condition on one table be tested before the other
    // row exists.
    RowView(const Cell* first, std::size_t firstWidth, const Cell* joined)
        : m_first(first), m_firstWidth(firstWidth), m_joined(joined) {}

    const Cell& operator[](std::size_t slot) const {
        // With a first width of 2, slot 1 is m_first[1] and slot 3 is m_joined[1].
        return slot < m_firstWidth ? m_first[slot] : m_joined[slot - m_firstWidth];
    }

private:
    const Cell* m_first;
    std::size_t m_firstWidth;
    const Cell* m_joined;
};

// Rows kept for lookups by the hash of some of their cells, each hash's rows in the order they came.
// A lookup yields candidates; the caller checks them, as different values may share a hash.
class HashedRows {
public:
    explicit HashedRows(std::size_t width) : m_rows(width) {}

    void Add(std::uint64_t hash, std::vector<Cell>& cells) {
        // Taken before Append, so it is the number of the row about to be added; m_next gets one
        // entry per row to stay in step.
        const auto row = static_cast<std::uint32_t>(m_rows.Size());
        m_rows.Append(cells);
        m_next.push_back(kNone);
        // A new hash starts a chain of one row; a known hash returns its existing chain, which is
        // extended at the tail. Rows 0, 1 and 2 with hashes A, B and A leave m_next as {2, kNone,
        // kNone}.
        const auto [chain, added] = m_chains.try_emplace(hash, Chain{row, row});
        if (!added) {
            // The old tail must be linked before last moves on; the other way round, the row would
            // point to itself and ForEach would never end.
            m_next[chain->second.last] = row;
            chain->second.last = row;
        }
    }

    template <typename Visit>
    void ForEach(std::uint64_t hash, Visit visit) const {
        const auto chain = m_chains.find(hash);
        if (chain == m_chains.end()) {
            return;
        }
        for (std::uint32_t row = chain->second.first; row != kNone; row = m_next[row]) {
            visit(m_rows.Row(row));
        }
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Chain {
        std::uint32_t first;
        std::uint32_t last;
    };

    RowStore m_rows;
    std::vector<std::uint32_t> m_next;
    std::unordered_map<std::uint64_t, Chain> m_chains;
};

// The result depends on the order of the parts, so both sides of a lookup must combine their keys
// in the same order.
std::uint64_t CombineHashes(std::uint64_t seed, std::uint64_t hash) {
    return seed ^ (hash + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// Gives one value for each parameter of the plan, so later code can dereference them without a
// test. Surplus values are ignored. A Null is a value and not a missing one; it just equals
// nothing.
ParameterValues TextParameters(const QueryPlan& plan, const ParameterValues& values) {
    ParameterValues converted(plan.parameters.size());
    int missing = 0;
    for (std::size_t i = 0; i < plan.parameters.size(); ++i) {
        if (i >= values.size() || !values[i]) {
            // Counts on instead of raising at once, so that the error reports the total number
            // expected.
            ++missing;
            continue;
        }
        const Cell& value = *values[i];
        // A declared parameter given 12 becomes the text "12"; an undeclared one keeps the type it
        // came with.
        converted[i] = plan.parameters[i].declaredText && !IsNull(value) ? Cell(*TextOfCell(value)) : value;
    }
    if (missing > 0) {
        throw errors::Raise(errors::kTooFewParameters, {std::to_string(missing)});
    }
    return converted;
}

// One run: evaluates conditions on rows and collects the result.
class Evaluation {
public:
    Evaluation(const QueryPlan& plan, const ParameterValues& parameters, const TextOrder& textOrder)
        : m_plan(plan), m_parameters(parameters), m_textOrder(textOrder) {
        for (const PlannedOutput& output : plan.outputs) {
            m_result.names.push_back(output.name);
            m_result.qualifiedNames.push_back(output.qualified);
        }
        // SortCellFor takes the width by reference and adds a cell for a sort column that is not
        // among the outputs, so the row store can be sized only after the loop. Selecting a and
        // ordering by b, a gives a width of 2 and sort cells {1, 0}.
        std::size_t width = plan.outputs.size();
        for (const PlannedOrder& order : plan.order) {
            m_sortCells.push_back(SortCellFor(order.slot, width));
        }
        m_result.rows = RowStore(width);
        m_row.resize(width);
    }

    const TextOrder& TextRules() const { return m_textOrder; }

    // Returns a reference and copies nothing, so the result lasts only as long as the row,
    // parameter or plan it comes from.
    const Cell& Value(const ValueSource& source, const RowView& row) const {
        switch (source.kind) {
        case ValueSource::Kind::Column:
            return row[source.index];
        case ValueSource::Kind::Parameter:
            return *m_parameters[source.index];
        case ValueSource::Kind::Constant:
            break;
        }
        return source.constant;
    }

    bool Holds(const PlannedComparison& comparison, const RowView& row) const {
        return CellsEqual(Value(comparison.left, row), Value(comparison.right, row), comparison.compareAs, m_textOrder);
    }

    // An empty list holds for every row, so callers need no special case for a query without
    // conditions.
    bool HoldsAll(const std::vector<const PlannedComparison*>& comparisons, const RowView& row) const {
        return std::all_of(comparisons.begin(), comparisons.end(),
                           [&](const PlannedComparison* comparison) { return Holds(*comparison, row); });
    }

    void Add(const RowView& row) {
        ++m_count;
        if (m_plan.countRows) {
            return;
        }
        std::size_t cell = 0;
        for (const PlannedOutput& output : m_plan.outputs) {
            m_row[cell++] = Value(output.value, row);
        }
        // Writes the sort-only cells in the order in which SortCellFor reserved them; keys that
        // are also output fields are already in the row.
        for (std::size_t i = 0; i < m_plan.order.size(); ++i) {
            if (m_sortCells[i] >= m_plan.outputs.size()) {
                m_row[cell++] = row[m_plan.order[i].slot];
            }
        }
        m_result.rows.Append(m_row);
    }

    // Moves the result out, so it can be called once, after the last Add.
    ResultSet Finish() {
        if (m_plan.countRows) {
            // Each output of a counting query is a COUNT(*), so each cell of the single row gets
            // the same number. No matching rows still give one row, holding 0.
            std::vector<Cell> count(m_result.rows.Width(), Cell(static_cast<std::int32_t>(m_count)));
            m_result.rows.Append(count);
            m_result.order.push_back(0);
            return std::move(m_result);
        }
        m_result.order.resize(m_count);
        for (std::uint32_t row = 0; row < m_count; ++row) {
            m_result.order[row] = row;
        }
        if (!m_plan.order.empty()) {
            // Only row numbers are moved, not the rows. Stability keeps rows with equal keys in
            // the order they were found.
            std::stable_sort(m_result.order.begin(), m_result.order.end(),
                             [this](std::uint32_t a, std::uint32_t b) { return Precedes(a, b); });
        }
        return std::move(m_result);
    }

private:
    // Where a sort key sits in a result row: in the field that shows the same column, else after the fields.
    std::size_t SortCellFor(std::size_t slot, std::size_t& width) const {
        for (std::size_t field = 0; field < m_plan.outputs.size(); ++field) {
            const ValueSource& value = m_plan.outputs[field].value;
            if (value.kind == ValueSource::Kind::Column && value.index == slot) {
                return field;
            }
        }
        return width++;
    }

    bool Precedes(std::uint32_t a, std::uint32_t b) const {
        const Cell* left = m_result.rows.Row(a);
        const Cell* right = m_result.rows.Row(b);
        for (std::size_t i = 0; i < m_plan.order.size(); ++i) {
            const int comparison = CompareCells(left[m_sortCells[i]], right[m_sortCells[i]], m_textOrder);
            if (comparison != 0) {
                // The first key that differs decides. Descending reverses the whole comparison, so
                // Nulls, first in ascending order, then come last.
                return m_plan.order[i].descending ? comparison > 0 : comparison < 0;
            }
        }
        // Equal rows must give false both ways, as the sort requires a strict ordering.
        return false;
    }

    const QueryPlan& m_plan;
    const ParameterValues& m_parameters;
    const TextOrder& m_textOrder;
    ResultSet m_result;
    std::vector<std::size_t> m_sortCells;
    std::vector<Cell> m_row;
    std::uint32_t m_count = 0;
};

bool UsesParameter(const PlannedComparison& comparison) {
    return comparison.left.kind == ValueSource::Kind::Parameter ||
           comparison.right.kind == ValueSource::Kind::Parameter;
}

// A comparison of an indexable column with a parameter: the column's slot and the parameter.
std::optional<std::pair<std::size_t, std::size_t>> ColumnAndParameter(const PlannedComparison& comparison,
                                                                      const QueryPlan& plan) {
    // Tries both ways round, so a parameter written on the left of the equals sign is found too.
    for (const auto& [column, parameter] :
         {std::pair(&comparison.left, &comparison.right), std::pair(&comparison.right, &comparison.left)}) {
        if (column->kind == ValueSource::Kind::Column && parameter->kind == ValueSource::Kind::Parameter) {
            const ColumnKind kind = plan.slotKinds[column->index];
            if (kind != ColumnKind::Memo && kind != ColumnKind::Other) {
                return std::pair(column->index, parameter->index);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The rows of a single table read once, hashed by the columns its WHERE compares with parameters.
class QueryRunner::Index {
public:
    // Null when the plan is not of that kind.
    static std::unique_ptr<Index> For(const QueryPlan& plan) {
        // Sorts the WHERE conditions into three lists: column against parameter becomes a hash
        // key, other conditions with a parameter are varying, and the rest are fixed. A parameter
        // compared with a Memo column lands among the varying ones. Without a key the index is
        // dropped and Run scans instead. The lists point into plan.filters, so the plan must
        // outlive the index.
        if (plan.tables.size() != 1) {
            return nullptr;
        }
        auto index = std::make_unique<Index>(plan.SlotCount());
        for (const PlannedComparison& comparison : plan.filters) {
            if (const auto keyed = ColumnAndParameter(comparison, plan)) {
                index->m_keys.push_back(Key{keyed->first, keyed->second, comparison.compareAs});
                index->m_keyComparisons.push_back(&comparison);
            } else {
                (UsesParameter(comparison) ? index->m_varying : index->m_fixed).push_back(&comparison);
            }
        }
        return index->m_keys.empty() ? nullptr : std::move(index);
    }

    explicit Index(std::size_t width) : m_rows(width) {}

    void Answer(Evaluation& run, const QueryPlan& plan, const ParameterValues& parameters) {
        if (!m_built) {
            Build(run, plan);
        }
        std::uint64_t hash = 0;
        for (const Key& key : m_keys) {
            // A Null parameter equals nothing, and since all conditions must hold, the result is
            // empty. A text that is no whole number raises here when the key compares as Number,
            // even if no row is stored.
            const auto part = CellHash(*parameters[key.parameter], key.compareAs, run.TextRules());
            if (!part) {
                return;
            }
            hash = CombineHashes(hash, *part);
        }
        m_rows.ForEach(hash, [&](const Cell* cells) {
            const RowView view(cells, plan.SlotCount(), nullptr);
            // The key comparisons are repeated because different values may share a hash. The
            // fixed conditions were already applied in Build.
            if (run.HoldsAll(m_keyComparisons, view) && run.HoldsAll(m_varying, view)) {
                run.Add(view);
            }
        });
    }

private:
    struct Key {
        std::size_t slot;
        std::size_t parameter;
        CompareAs compareAs;
    };

    void Build(const Evaluation& run, const QueryPlan& plan) {
        const PlannedTable& table = plan.tables[0];
        const auto rows = table.source->Scan(table.columns);
        std::vector<Cell> cells;
        while (rows->Next(cells)) {
            std::uint64_t hash = 0;
            // A row with a Null in a key column can match no parameter value and is not stored.
            // Once this is false, the missing part is no longer dereferenced.
            bool matchable = true;
            for (const Key& key : m_keys) {
                const auto part = CellHash(cells[key.slot], key.compareAs, run.TextRules());
                matchable = matchable && part.has_value();
                // Keys are combined in the order of m_keys, exactly as in Answer; a different
                // order would make lookups miss their rows.
                hash = matchable ? CombineHashes(hash, *part) : hash;
            }
            if (matchable && run.HoldsAll(m_fixed, RowView(cells.data(), cells.size(), nullptr))) {
                m_rows.Add(hash, cells);
            }
        }
        m_built = true;
    }

    std::vector<Key> m_keys;
    std::vector<const PlannedComparison*> m_keyComparisons;
    std::vector<const PlannedComparison*> m_fixed;    // without parameters: applied once, when reading
    std::vector<const PlannedComparison*> m_varying;  // with parameters: applied at each lookup
    // Set once and not cleared, so later runs see the rows as they were read in the first one.
    bool m_built = false;
    HashedRows m_rows;
};

namespace {

void ScanSingleTable(Evaluation& run, const QueryPlan& plan) {
    const PlannedTable& table = plan.tables[0];
    std::vector<const PlannedComparison*> filters;
    for (const PlannedComparison& comparison : plan.filters) {
        filters.push_back(&comparison);
    }
    const auto rows = table.source->Scan(table.columns);
    std::vector<Cell> cells;
    // The cells buffer is reused for each row, so a view is valid only until the next step; Add
    // copies what it needs.
    while (rows->Next(cells)) {
        const RowView view(cells.data(), cells.size(), nullptr);
        if (run.HoldsAll(filters, view)) {
            run.Add(view);
        }
    }
}

// Which tables a comparison reads: bit 0 the first, bit 1 the joined one.
unsigned TablesRead(const PlannedComparison& comparison, std::size_t firstWidth) {
    unsigned tables = 0;
    for (const ValueSource* side : {&comparison.left, &comparison.right}) {
        if (side->kind == ValueSource::Kind::Column) {
            // Two columns of different tables give 3 and a comparison without columns gives 0;
            // HashJoin tests both kinds only on the paired row.
            tables |= side->index < firstWidth ? 1u : 2u;
        }
    }
    return tables;
}

// Here cells is one table's own row, and firstTable chooses which half of each key pair applies.
// Both tables use the same joinKeyKinds and key order, so equal keys meet under one hash. A Null
// in a key gives no hash, as such a row joins with nothing.
std::optional<std::uint64_t> JoinHash(const QueryPlan& plan, const Cell* cells, bool firstTable,
                                      const TextOrder& textOrder) {
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < plan.joinKeys.size(); ++i) {
        const std::size_t slot = firstTable ? plan.joinKeys[i].first : plan.joinKeys[i].second;
        const auto part = CellHash(cells[slot], plan.joinKeyKinds[i], textOrder);
        if (!part) {
            return std::nullopt;
        }
        hash = CombineHashes(hash, *part);
    }
    return hash;
}

bool JoinKeysEqual(const QueryPlan& plan, const Cell* first, const Cell* joined, const TextOrder& textOrder) {
    for (std::size_t i = 0; i < plan.joinKeys.size(); ++i) {
        if (!CellsEqual(first[plan.joinKeys[i].first], joined[plan.joinKeys[i].second], plan.joinKeyKinds[i],
                        textOrder)) {
            return false;
        }
    }
    return true;
}

// Joins where both tables are, when their source can: each row it hands out is checked again with
// the engine's own equality and the WHERE conditions. False when the source cannot join them.
bool JoinAtSource(Evaluation& run, const QueryPlan& plan) {
    const PlannedTable& first = plan.tables[0];
    const PlannedTable& joined = plan.tables[1];
    std::vector<std::pair<std::size_t, std::size_t>> keys;
    for (const auto& [firstSlot, joinedSlot] : plan.joinKeys) {
        // Plan slots are turned into the sources' own column numbers: if the first table reads {0,
        // 4}, slot 1 becomes column 4.
        keys.emplace_back(first.columns[firstSlot], joined.columns[joinedSlot]);
    }
    const auto rows = first.source->ScanJoined(first.columns, *joined.source, joined.columns, keys);
    // Nothing has been added to the run yet, so the caller can start its own join from scratch.
    if (!rows) {
        return false;
    }
    std::vector<const PlannedComparison*> filters;
    for (const PlannedComparison& comparison : plan.filters) {
        filters.push_back(&comparison);
    }
    const std::size_t firstWidth = first.columns.size();
    std::vector<Cell> cells;
    while (rows->Next(cells)) {
        // A joined row arrives as one list, the first table's cells followed by the joined
        // table's.
        const RowView view(cells.data(), firstWidth, cells.data() + firstWidth);
        if (JoinKeysEqual(plan, cells.data(), cells.data() + firstWidth, run.TextRules()) &&
            run.HoldsAll(filters, view)) {
            run.Add(view);
        }
    }
    return true;
}

void HashJoin(Evaluation& run, const QueryPlan& plan) {
    if (JoinAtSource(run, plan)) {
        return;
    }
    const std::size_t firstWidth = plan.tables[0].columns.size();
    std::vector<const PlannedComparison*> firstOnly;
    std::vector<const PlannedComparison*> joinedOnly;
    std::vector<const PlannedComparison*> both;
    // Conditions on one table are tested while that table is read, which keeps failing rows out of
    // the hash table and the lookups. The others wait until both rows are at hand.
    for (const PlannedComparison& comparison : plan.filters) {
        const unsigned tables = TablesRead(comparison, firstWidth);
        (tables == 1 ? firstOnly : tables == 2 ? joinedOnly : both).push_back(&comparison);
    }

    // The first table's remaining rows are held in memory, while the joined table is read one row
    // at a time.
    HashedRows firstRows(firstWidth);
    {
        const auto rows = plan.tables[0].source->Scan(plan.tables[0].columns);
        std::vector<Cell> cells;
        while (rows->Next(cells)) {
            const auto hash = JoinHash(plan, cells.data(), true, run.TextRules());
            // The null joined pointer is enough, since firstOnly reads no slot of the joined
            // table.
            if (hash && run.HoldsAll(firstOnly, RowView(cells.data(), firstWidth, nullptr))) {
                firstRows.Add(*hash, cells);
            }
        }
    }

    const auto rows = plan.tables[1].source->Scan(plan.tables[1].columns);
    std::vector<Cell> cells;
    while (rows->Next(cells)) {
        if (!run.HoldsAll(joinedOnly, RowView(nullptr, firstWidth, cells.data()))) {
            continue;
        }
        const auto hash = JoinHash(plan, cells.data(), false, run.TextRules());
        if (!hash) {
            continue;
        }
        // Without ORDER BY the result follows the joined table's rows, and for each of them the
        // matching first-table rows in the order they were read.
        firstRows.ForEach(*hash, [&](const Cell* first) {
            const RowView view(first, firstWidth, cells.data());
            if (JoinKeysEqual(plan, first, cells.data(), run.TextRules()) && run.HoldsAll(both, view)) {
                run.Add(view);
            }
        });
    }
}

}  // namespace

// Members are initialised in the order of their declaration, so m_plan must be declared before
// m_index, whose initialiser reads it.
QueryRunner::QueryRunner(std::shared_ptr<const QueryPlan> plan, std::shared_ptr<const TextOrder> textOrder)
    : m_plan(std::move(plan)), m_textOrder(std::move(textOrder)), m_index(Index::For(*m_plan)) {
}

// Defaulted here, where Index is a complete type, as destroying a std::unique_ptr to it requires.
QueryRunner::~QueryRunner() = default;

ResultSet QueryRunner::Run(const ParameterValues& values) {
    // Raises for missing parameters before any table is read. The converted values stay in this
    // local because Evaluation refers to them until Finish returns.
    const ParameterValues parameters = RunValues(values);
    Evaluation run(*m_plan, parameters, *m_textOrder);
    if (m_index) {
        m_index->Answer(run, *m_plan, parameters);
    } else if (m_plan->tables.size() == 1) {
        ScanSingleTable(run, *m_plan);
    } else {
        HashJoin(run, *m_plan);
    }
    return run.Finish();
}

ParameterValues QueryRunner::RunValues(const ParameterValues& values) const {
    return TextParameters(*m_plan, values);
}

}  // namespace vexlor::dao::sql
