#include "platform/dao/sql/query_runner.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "platform/dao/engine/engine_errors.h"
#include "platform/dao/sql/cell_values.h"

namespace dao::sql {
namespace {

using RowNumbers = std::vector<std::uint32_t>;

// The slots of a row: those of the first table's row, then those of the joined table's row.
class RowView {
public:
    RowView(const Cell* first, std::size_t firstWidth, const Cell* joined)
        : m_first(first), m_firstWidth(firstWidth), m_joined(joined) {}

    const Cell& operator[](std::size_t slot) const {
        return slot < m_firstWidth ? m_first[slot] : m_joined[slot - m_firstWidth];
    }

private:
    const Cell* m_first;
    std::size_t m_firstWidth;
    const Cell* m_joined;
};

// Appends the parts of a composite key so that different parts can never run together.
void AppendKeyPart(std::string& key, const std::string& part) {
    key += std::to_string(part.size());
    key += ':';
    key += part;
}

ParameterValues TextParameters(const QueryPlan& plan, const ParameterValues& values) {
    ParameterValues converted(plan.parameters.size());
    int missing = 0;
    for (std::size_t i = 0; i < plan.parameters.size(); ++i) {
        if (i >= values.size() || !values[i]) {
            ++missing;
            continue;
        }
        const Cell& value = *values[i];
        converted[i] = plan.parameters[i].declaredText && !IsNull(value) ? Cell(*TextOfCell(value)) : value;
    }
    if (missing > 0) {
        throw errors::TooFewParameters(missing);
    }
    return converted;
}

// One run: evaluates conditions on rows and collects the result.
class Evaluation {
public:
    Evaluation(const QueryPlan& plan, const ParameterValues& parameters, const CodePage& codePage)
        : m_plan(plan), m_parameters(parameters), m_codePage(codePage) {
        m_result.names.reserve(plan.outputs.size());
        for (const PlannedOutput& output : plan.outputs) {
            m_result.names.push_back(output.name);
            m_result.qualifiedNames.push_back(output.qualified);
        }
        m_result.width = plan.outputs.size();
        for (const PlannedOrder& order : plan.order) {
            m_sortCells.push_back(SortCellFor(order.slot));
        }
    }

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
        return CellsEqual(Value(comparison.left, row), Value(comparison.right, row), comparison.compareAs, m_codePage);
    }

    void Add(const RowView& row) {
        ++m_count;
        if (m_plan.countRows) {
            return;
        }
        for (const PlannedOutput& output : m_plan.outputs) {
            m_result.cells.push_back(Value(output.value, row));
        }
        for (std::size_t i = 0; i < m_plan.order.size(); ++i) {
            if (m_sortCells[i] >= m_plan.outputs.size()) {
                m_result.cells.push_back(row[m_plan.order[i].slot]);
            }
        }
    }

    ResultSet Finish() {
        if (m_plan.countRows) {
            m_result.cells.assign(m_result.width, Cell(static_cast<std::int32_t>(m_count)));
            m_result.order.push_back(0);
            return std::move(m_result);
        }
        m_result.order.resize(m_count);
        for (std::uint32_t row = 0; row < m_count; ++row) {
            m_result.order[row] = row;
        }
        if (!m_plan.order.empty()) {
            std::stable_sort(m_result.order.begin(), m_result.order.end(), [this](std::uint32_t a, std::uint32_t b) {
                return Precedes(a, b);
            });
        }
        return std::move(m_result);
    }

private:
    // Where a sort key sits in a result row: in the field that shows the same column, else after the fields.
    std::size_t SortCellFor(std::size_t slot) {
        for (std::size_t field = 0; field < m_plan.outputs.size(); ++field) {
            const ValueSource& value = m_plan.outputs[field].value;
            if (value.kind == ValueSource::Kind::Column && value.index == slot) {
                return field;
            }
        }
        return m_result.width++;
    }

    bool Precedes(std::uint32_t a, std::uint32_t b) const {
        for (std::size_t i = 0; i < m_plan.order.size(); ++i) {
            const Cell& left = m_result.cells[a * m_result.width + m_sortCells[i]];
            const Cell& right = m_result.cells[b * m_result.width + m_sortCells[i]];
            const int comparison = CompareCells(left, right, m_codePage);
            if (comparison != 0) {
                return m_plan.order[i].descending ? comparison > 0 : comparison < 0;
            }
        }
        return false;
    }

    const QueryPlan& m_plan;
    const ParameterValues& m_parameters;
    const CodePage& m_codePage;
    ResultSet m_result;
    std::vector<std::size_t> m_sortCells;
    std::uint32_t m_count = 0;
};

bool UsesParameter(const PlannedComparison& comparison) {
    return comparison.left.kind == ValueSource::Kind::Parameter || comparison.right.kind == ValueSource::Kind::Parameter;
}

// A comparison of an indexable column with a parameter: the column's slot and the parameter.
std::optional<std::pair<std::size_t, std::size_t>> ColumnAndParameter(const PlannedComparison& comparison,
                                                                     const QueryPlan& plan) {
    for (const auto& [column, parameter] : {std::pair(&comparison.left, &comparison.right),
                                            std::pair(&comparison.right, &comparison.left)}) {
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

// The rows of a single table read once, keyed by the columns its WHERE compares with parameters.
class QueryRunner::Index {
public:
    // Null when the plan is not of that kind.
    static std::unique_ptr<Index> For(const QueryPlan& plan) {
        if (plan.tables.size() != 1) {
            return nullptr;
        }
        auto index = std::make_unique<Index>();
        for (const PlannedComparison& comparison : plan.filters) {
            if (const auto keyed = ColumnAndParameter(comparison, plan)) {
                index->m_keys.push_back(Key{keyed->first, keyed->second, comparison.compareAs});
            } else {
                (UsesParameter(comparison) ? index->m_varying : index->m_fixed).push_back(&comparison);
            }
        }
        return index->m_keys.empty() ? nullptr : std::move(index);
    }

    void Answer(Evaluation& run, const QueryPlan& plan, const ParameterValues& parameters, const CodePage& codePage) {
        if (!m_built) {
            Build(run, plan, codePage);
        }
        std::string key;
        for (const Key& part : m_keys) {
            const auto value = CellKey(*parameters[part.parameter], part.compareAs, codePage);
            if (!value) {
                return;
            }
            AppendKeyPart(key, *value);
        }
        const auto found = m_rows.find(key);
        if (found == m_rows.end()) {
            return;
        }
        const std::size_t width = plan.SlotCount();
        for (const std::uint32_t row : found->second) {
            const RowView view(m_cells.data() + row * width, width, nullptr);
            if (std::all_of(m_varying.begin(), m_varying.end(),
                            [&](const PlannedComparison* comparison) { return run.Holds(*comparison, view); })) {
                run.Add(view);
            }
        }
    }

private:
    struct Key {
        std::size_t slot;
        std::size_t parameter;
        CompareAs compareAs;
    };

    void Build(const Evaluation& run, const QueryPlan& plan, const CodePage& codePage) {
        const PlannedTable& table = plan.tables[0];
        const auto rows = table.source->Scan(table.columns);
        std::vector<Cell> cells;
        std::uint32_t stored = 0;
        while (rows->Next(cells)) {
            const RowView view(cells.data(), cells.size(), nullptr);
            std::string key;
            bool matchable = true;
            for (const Key& part : m_keys) {
                const auto value = CellKey(cells[part.slot], part.compareAs, codePage);
                if (!value) {
                    matchable = false;
                    break;
                }
                AppendKeyPart(key, *value);
            }
            const bool kept = matchable && std::all_of(m_fixed.begin(), m_fixed.end(),
                                                       [&](const PlannedComparison* comparison) {
                                                           return run.Holds(*comparison, view);
                                                       });
            if (kept) {
                m_rows[key].push_back(stored++);
                std::move(cells.begin(), cells.end(), std::back_inserter(m_cells));
            }
        }
        m_built = true;
    }

    std::vector<Key> m_keys;
    std::vector<const PlannedComparison*> m_fixed;    // without parameters: applied once, when reading
    std::vector<const PlannedComparison*> m_varying;  // with parameters: applied at each lookup
    bool m_built = false;
    std::vector<Cell> m_cells;
    std::unordered_map<std::string, RowNumbers> m_rows;
};

namespace {

void ScanSingleTable(Evaluation& run, const QueryPlan& plan) {
    const PlannedTable& table = plan.tables[0];
    const auto rows = table.source->Scan(table.columns);
    std::vector<Cell> cells;
    while (rows->Next(cells)) {
        const RowView view(cells.data(), cells.size(), nullptr);
        if (std::all_of(plan.filters.begin(), plan.filters.end(),
                        [&](const PlannedComparison& comparison) { return run.Holds(comparison, view); })) {
            run.Add(view);
        }
    }
}

// Which tables a comparison reads: bit 0 the first, bit 1 the joined one.
unsigned TablesRead(const PlannedComparison& comparison, std::size_t firstWidth) {
    unsigned tables = 0;
    for (const ValueSource* side : {&comparison.left, &comparison.right}) {
        if (side->kind == ValueSource::Kind::Column) {
            tables |= side->index < firstWidth ? 1u : 2u;
        }
    }
    return tables;
}

std::optional<std::string> JoinKey(const QueryPlan& plan, const Cell* cells, bool firstTable,
                                   const CodePage& codePage) {
    std::string key;
    for (std::size_t i = 0; i < plan.joinKeys.size(); ++i) {
        const std::size_t slot = firstTable ? plan.joinKeys[i].first : plan.joinKeys[i].second;
        const auto part = CellKey(cells[slot], plan.joinKeyKinds[i], codePage);
        if (!part) {
            return std::nullopt;
        }
        AppendKeyPart(key, *part);
    }
    return key;
}

void HashJoin(Evaluation& run, const QueryPlan& plan, const CodePage& codePage) {
    const std::size_t firstWidth = plan.tables[0].columns.size();
    std::vector<const PlannedComparison*> firstOnly;
    std::vector<const PlannedComparison*> joinedOnly;
    std::vector<const PlannedComparison*> both;
    for (const PlannedComparison& comparison : plan.filters) {
        const unsigned tables = TablesRead(comparison, firstWidth);
        (tables == 1 ? firstOnly : tables == 2 ? joinedOnly : both).push_back(&comparison);
    }
    const auto holdsAll = [&run](const std::vector<const PlannedComparison*>& comparisons, const RowView& view) {
        return std::all_of(comparisons.begin(), comparisons.end(),
                           [&](const PlannedComparison* comparison) { return run.Holds(*comparison, view); });
    };

    std::vector<Cell> firstRows;
    std::unordered_map<std::string, RowNumbers> firstByKey;
    {
        const auto rows = plan.tables[0].source->Scan(plan.tables[0].columns);
        std::vector<Cell> cells;
        std::uint32_t stored = 0;
        while (rows->Next(cells)) {
            const auto key = JoinKey(plan, cells.data(), true, codePage);
            if (key && holdsAll(firstOnly, RowView(cells.data(), firstWidth, nullptr))) {
                firstByKey[*key].push_back(stored++);
                std::move(cells.begin(), cells.end(), std::back_inserter(firstRows));
            }
        }
    }

    const auto rows = plan.tables[1].source->Scan(plan.tables[1].columns);
    std::vector<Cell> cells;
    while (rows->Next(cells)) {
        if (!holdsAll(joinedOnly, RowView(nullptr, firstWidth, cells.data()))) {
            continue;
        }
        const auto key = JoinKey(plan, cells.data(), false, codePage);
        const auto found = key ? firstByKey.find(*key) : firstByKey.end();
        if (found == firstByKey.end()) {
            continue;
        }
        for (const std::uint32_t first : found->second) {
            const RowView view(firstRows.data() + first * firstWidth, firstWidth, cells.data());
            if (holdsAll(both, view)) {
                run.Add(view);
            }
        }
    }
}

}  // namespace

QueryRunner::QueryRunner(std::shared_ptr<const QueryPlan> plan, std::shared_ptr<const CodePage> codePage)
    : m_plan(std::move(plan)), m_codePage(std::move(codePage)), m_index(Index::For(*m_plan)) {}

QueryRunner::~QueryRunner() = default;

ResultSet QueryRunner::Run(const ParameterValues& values) {
    const ParameterValues parameters = TextParameters(*m_plan, values);
    Evaluation run(*m_plan, parameters, *m_codePage);
    if (m_index) {
        m_index->Answer(run, *m_plan, parameters, *m_codePage);
    } else if (m_plan->tables.size() == 1) {
        ScanSingleTable(run, *m_plan);
    } else {
        HashJoin(run, *m_plan, *m_codePage);
    }
    return run.Finish();
}

}  // namespace dao::sql
