/*
 * Turns a parsed SELECT into a QueryPlan in two passes. The first collects, table by table, the
 * columns the query names; their positions in those lists fix the slot numbers. The second
 * replaces each name by a slot or a parameter number, and checks that joins, comparisons and sort
 * keys have usable types. No column may be added to a table's list once the second pass has begun,
 * because slots already handed out for the joined table would then point at the wrong cells.
 */
#include "platform/dao/sql/query_binder.h"

#include <algorithm>
#include <optional>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/text/plain_text.h"
#include "platform/dao/text/text_order.h"

namespace vexlor::dao::sql {
namespace {

// Here table indexes both m_plan.tables and m_tableNames, and column counts in the source's own
// columns; Slot turns the pair into a position in the row.
struct ColumnPlace {
    std::size_t table = 0;
    std::size_t column = 0;  // in the table source
};

// Decides between CompareAs::Number and CompareAs::Text; a kind not listed here, Memo and Other
// included, is treated as text.
bool IsNumeric(ColumnKind kind) {
    return kind == ColumnKind::Long || kind == ColumnKind::Integer;
}

// What a join or a sort may use: not a Jet Memo, not a type the engine does not know.
bool IsComparable(ColumnKind kind) {
    return kind != ColumnKind::Memo && kind != ColumnKind::Other;
}

// Serves one statement: Run moves the plan out at its end, so it can be called only once. The
// statement, code page and bound columns are held by reference and must outlive the object.
class Binder {
public:
    Binder(const SelectStatement& statement, DataSource& tables, const CodePage& codePage,
           const std::vector<std::string>& boundColumns)
        : m_statement(statement), m_codePage(codePage), m_boundColumns(boundColumns) {
        // The name and the planned table are pushed together, since FindColumn and QualifiedName
        // use one index for both lists.
        m_tableNames.push_back(statement.table);
        m_plan.tables.push_back(PlannedTable{tables.FindTable(statement.table), {}});
        if (statement.joinedTable) {
            m_tableNames.push_back(*statement.joinedTable);
            m_plan.tables.push_back(PlannedTable{tables.FindTable(*statement.joinedTable), {}});
        }
    }

    // The order of the steps matters: Slot and slotKinds are valid only after the first two calls,
    // and each later step may add implicit parameters, which are numbered in the order they are
    // met.
    QueryPlan Run() {
        ChooseColumns();
        FinishSlots();
        // Declared parameters are registered before any name is bound, so they take the lowest
        // numbers and keep their declared flag. With a and b declared and an unknown name c in
        // WHERE, the numbers are a = 0, b = 1, c = 2.
        for (const std::string& name : m_statement.parameters) {
            ParameterNumber(name, true);
        }
        BindSelectList();
        BindJoin();
        for (const Comparison& comparison : m_statement.where) {
            m_plan.filters.push_back(BindComparison(comparison));
        }
        BindOrder();
        return std::move(m_plan);
    }

private:
    // First pass: every column the query names is read, in the order it is first named.
    void ChooseColumns() {
        if (m_statement.tableNameOnly && !m_boundColumns.empty()) {
            for (const std::string& bound : m_boundColumns) {
                Use(NameReference{"", BareName(bound)});
            }
        } else if (m_statement.tableNameOnly || m_statement.selectAll) {
            // Columns are added in source order before any other name is looked at, so the slots
            // follow the tables' own column order and later mentions add nothing.
            for (std::size_t table = 0; table < m_plan.tables.size(); ++table) {
                for (std::size_t column = 0; column < Columns(table).size(); ++column) {
                    Read(ColumnPlace{table, column});
                }
            }
        }
        for (const SelectItem& item : m_statement.items) {
            if (!item.countAll && item.value.kind == Operand::Kind::Name) {
                Use(item.value.name);
            }
        }
        for (const auto* conditions : {&m_statement.joinConditions, &m_statement.where}) {
            for (const Comparison& comparison : *conditions) {
                for (const Operand* operand : {&comparison.left, &comparison.right}) {
                    if (operand->kind == Operand::Kind::Name) {
                        Use(operand->name);
                    }
                }
            }
        }
        for (const OrderItem& item : m_statement.order) {
            Use(item.column);
        }
    }

    // A name that is no column is passed over here and becomes a parameter when Resolve meets it
    // in the second pass. An ambiguous name already raises in this pass.
    void Use(const NameReference& reference) {
        if (const auto place = FindColumn(reference)) {
            Read(*place);
        }
    }

    // Keeps one entry per column: naming columns 4, 1 and 4 again gives {4, 1}, so column 1 sits
    // at offset 1 within its table.
    void Read(const ColumnPlace& place) {
        auto& read = m_plan.tables[place.table].columns;
        if (std::find(read.begin(), read.end(), place.column) == read.end()) {
            read.push_back(place.column);
        }
    }

    // Flattens the kinds in slot order. With two columns read from the first table and three from
    // the joined one, slots 0 and 1 belong to the first and 2 to 4 to the joined one.
    void FinishSlots() {
        for (std::size_t table = 0; table < m_plan.tables.size(); ++table) {
            for (const std::size_t column : m_plan.tables[table].columns) {
                m_plan.slotKinds.push_back(Columns(table)[column].kind);
            }
        }
    }

    const std::vector<SourceColumn>& Columns(std::size_t table) const { return m_plan.tables[table].source->Columns(); }

    std::optional<std::size_t> ColumnIn(std::size_t table, const std::string& name) const {
        const auto& columns = Columns(table);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (TextEquals(columns[i].name, name, m_codePage)) {
                return i;
            }
        }
        return std::nullopt;
    }

    std::optional<ColumnPlace> FindColumn(const NameReference& reference) const {
        if (!reference.table.empty()) {
            for (std::size_t table = 0; table < m_tableNames.size(); ++table) {
                if (TextEquals(m_tableNames[table], reference.table, m_codePage)) {
                    if (const auto column = ColumnIn(table, reference.name)) {
                        return ColumnPlace{table, *column};
                    }
                    // The table named is in FROM but lacks the column; the other table is not
                    // tried, and the whole reference becomes a parameter.
                    return std::nullopt;
                }
            }
            return std::nullopt;
        }
        std::optional<ColumnPlace> found;
        // The search goes on after a hit, because only a look at every table shows whether an
        // unqualified name is ambiguous.
        for (std::size_t table = 0; table < m_plan.tables.size(); ++table) {
            if (const auto column = ColumnIn(table, reference.name)) {
                if (found) {
                    throw errors::Raise(errors::kAmbiguousField, {reference.name});
                }
                found = ColumnPlace{table, *column};
            }
        }
        return found;
    }

    // Adds up the widths of the tables before this one and then the column's offset. If the first
    // table reads {0, 3} and the joined one {2, 5}, column 5 of the joined table is slot 2 + 1 =
    // 3. The column must have been passed to Read; otherwise the find yields the end of the list
    // and the slot is one past this table's.
    std::size_t Slot(const ColumnPlace& place) const {
        std::size_t slot = 0;
        for (std::size_t table = 0; table < place.table; ++table) {
            slot += m_plan.tables[table].columns.size();
        }
        const auto& read = m_plan.tables[place.table].columns;
        return slot + static_cast<std::size_t>(std::find(read.begin(), read.end(), place.column) - read.begin());
    }

    // Finds or adds: a name used several times keeps one number and takes one value. The declared
    // flag of an existing entry is left as it was.
    std::size_t ParameterNumber(const std::string& name, bool declared) {
        for (std::size_t i = 0; i < m_plan.parameters.size(); ++i) {
            if (TextEquals(m_plan.parameters[i].name, name, m_codePage)) {
                return i;
            }
        }
        m_plan.parameters.push_back(PlannedParameter{name, declared});
        return m_plan.parameters.size() - 1;
    }

    ValueSource Resolve(const NameReference& reference) {
        ValueSource value;
        if (const auto place = FindColumn(reference)) {
            value.kind = ValueSource::Kind::Column;
            value.index = Slot(*place);
        } else {
            value.kind = ValueSource::Kind::Parameter;
            value.index = ParameterNumber(reference.Spelling(), false);
        }
        return value;
    }

    ValueSource Bind(const Operand& operand) {
        if (operand.kind == Operand::Kind::Name) {
            return Resolve(operand.name);
        }
        ValueSource value;
        value.kind = ValueSource::Kind::Constant;
        if (operand.kind == Operand::Kind::Text) {
            value.constant = operand.text;
        } else {
            value.constant = operand.number;
        }
        return value;
    }

    // The reverse of Slot: with widths 2 and 3, slot 3 lies past the first table, so it is entry 3
    // - 2 = 1 of the joined table's list. A slot beyond all tables gives the fallback.
    std::string QualifiedName(std::size_t slot, const std::string& fallback) const {
        std::size_t first = 0;
        for (std::size_t table = 0; table < m_plan.tables.size(); ++table) {
            const auto& read = m_plan.tables[table].columns;
            if (slot < first + read.size()) {
                return m_tableNames[table] + "." + Columns(table)[read[slot - first]].name;
            }
            first += read.size();
        }
        return fallback;
    }

    void AddOutput(std::string name, ValueSource value) {
        // Worked out before the push, which moves name and value away.
        std::string qualified = value.kind == ValueSource::Kind::Column ? QualifiedName(value.index, name) : name;
        m_plan.outputs.push_back(PlannedOutput{std::move(name), std::move(qualified), std::move(value)});
    }

    void BindSelectList() {
        if (m_statement.tableNameOnly && !m_boundColumns.empty()) {
            for (const std::string& bound : m_boundColumns) {
                const NameReference reference{"", BareName(bound)};
                AddOutput(reference.name, Resolve(reference));
            }
        } else if (m_statement.tableNameOnly || m_statement.selectAll) {
            for (std::size_t slot = 0; slot < m_plan.SlotCount(); ++slot) {
                ValueSource value;
                value.kind = ValueSource::Kind::Column;
                value.index = slot;
                const std::string qualified = QualifiedName(slot, "");
                AddOutput(qualified.substr(qualified.find('.') + 1), std::move(value));
            }
            QualifyDuplicateNames();
        } else {
            BindSelectItems();
        }
    }

    void BindSelectItems() {
        // Counts and unnamed constants share this counter, so they become Expr1000, Expr1001 and
        // so on; items with a name of their own do not use up a number.
        int unnamed = 1000;
        const SelectItem* nonAggregate = nullptr;
        for (const SelectItem& item : m_statement.items) {
            if (item.countAll) {
                m_plan.countRows = true;
                // The empty source is only a placeholder; the runner writes the row count into
                // this field.
                AddOutput(item.alias.empty() ? "Expr" + std::to_string(unnamed++) : item.alias, ValueSource{});
                continue;
            }
            nonAggregate = nonAggregate != nullptr ? nonAggregate : &item;
            std::string name = item.alias;
            if (name.empty()) {
                name =
                    item.value.kind == Operand::Kind::Name ? item.value.name.name : "Expr" + std::to_string(unnamed++);
            }
            AddOutput(std::move(name), Bind(item.value));
        }
        // Checked after the loop, because a COUNT(*) may follow the plain field it clashes with.
        // The first plain item is named in the error, or else the first sort column.
        if (m_plan.countRows && (nonAggregate != nullptr || !m_statement.order.empty())) {
            throw errors::Raise(errors::kNotPartOfAggregate,
                                {nonAggregate != nullptr ? nonAggregate->value.name.Spelling()
                                                         : m_statement.order.front().column.Spelling()});
        }
        QualifyDuplicateNames();
    }

    // Two unnamed columns of the same name are told apart as "table.column", as Jet does.
    void QualifyDuplicateNames() {
        // Duplicates are marked before anything is renamed. Renaming at once would hide the first
        // of three equal names from the comparisons still to come.
        std::vector<bool> duplicate(m_plan.outputs.size(), false);
        for (std::size_t i = 0; i < m_plan.outputs.size(); ++i) {
            for (std::size_t j = i + 1; j < m_plan.outputs.size(); ++j) {
                if (TextEquals(m_plan.outputs[i].name, m_plan.outputs[j].name, m_codePage)) {
                    duplicate[i] = duplicate[j] = true;
                }
            }
        }
        for (std::size_t i = 0; i < m_plan.outputs.size(); ++i) {
            if (duplicate[i] && m_plan.outputs[i].value.kind == ValueSource::Kind::Column &&
                !HasAlias(m_plan.outputs[i].name)) {
                m_plan.outputs[i].name = m_plan.outputs[i].qualified;
            }
        }
    }

    bool HasAlias(const std::string& name) const {
        for (const SelectItem& item : m_statement.items) {
            if (!item.alias.empty() && TextEquals(item.alias, name, m_codePage)) {
                return true;
            }
        }
        return false;
    }

    void BindJoin() {
        for (const Comparison& comparison : m_statement.joinConditions) {
            ValueSource left = Bind(comparison.left);
            ValueSource right = Bind(comparison.right);
            if (left.kind != ValueSource::Kind::Column || right.kind != ValueSource::Kind::Column) {
                throw errors::Raise(errors::kJoinNotSupported);
            }
            const std::size_t firstTableSlots = m_plan.tables[0].columns.size();
            // The condition may be written either way round; after the swap, left is the first
            // table's side.
            if (left.index >= firstTableSlots) {
                std::swap(left, right);
            }
            // Still out of place after the swap means that both columns belong to the same table,
            // which gives no key to join on.
            if (left.index >= firstTableSlots || right.index < firstTableSlots) {
                throw errors::Raise(errors::kJoinNotSupported);
            }
            const ColumnKind leftKind = m_plan.slotKinds[left.index];
            const ColumnKind rightKind = m_plan.slotKinds[right.index];
            if (!IsComparable(leftKind) || !IsComparable(rightKind)) {
                throw errors::Raise(errors::kJoinNotSupported);
            }
            if (IsNumeric(leftKind) != IsNumeric(rightKind)) {
                throw errors::Raise(errors::kJoinTypeMismatch);
            }
            // The joined slot is rebased to the joined table's own row: with three slots in the
            // first table, slot 4 is stored as 1.
            m_plan.joinKeys.emplace_back(left.index, right.index - firstTableSlots);
            m_plan.joinKeyKinds.push_back(IsNumeric(leftKind) ? CompareAs::Number : CompareAs::Text);
        }
    }

    // How the two sides compare: a column decides by its type; else a text decides for text.
    PlannedComparison BindComparison(const Comparison& comparison) {
        // Braces evaluate left to right, so a new parameter on the left gets the lower number.
        PlannedComparison planned{Bind(comparison.left), Bind(comparison.right), CompareAs::Text};
        std::optional<bool> numericColumn;
        bool anyText = false;
        for (const ValueSource* side : {&planned.left, &planned.right}) {
            if (side->kind == ValueSource::Kind::Column) {
                const bool numeric = IsNumeric(m_plan.slotKinds[side->index]);
                if (numericColumn && *numericColumn != numeric) {
                    throw errors::Raise(errors::kCriteriaTypeMismatch);
                }
                numericColumn = numeric;
            } else if (side->kind == ValueSource::Kind::Parameter ||
                       std::holds_alternative<std::string>(side->constant)) {
                anyText = true;
            }
        }
        // A Long column compared with '5' gives Number; a parameter compared with 5 has no column
        // and counts as text, so it gives Text; 1 = 1 gives Number.
        planned.compareAs = (numericColumn ? *numericColumn : !anyText) ? CompareAs::Number : CompareAs::Text;
        // A text constant against a numeric column must parse now, so the query fails on binding
        // even if the table has no rows. Parameter values are not known yet and are parsed during
        // the run.
        for (const ValueSource* side : {&planned.left, &planned.right}) {
            const auto* text = std::get_if<std::string>(&side->constant);
            if (side->kind == ValueSource::Kind::Constant && text != nullptr &&
                planned.compareAs == CompareAs::Number &&
                ParseWholeNumber(*text).status != WholeNumber::Status::Valid) {
                throw errors::Raise(errors::kCriteriaTypeMismatch);
            }
        }
        return planned;
    }

    void BindOrder() {
        for (const OrderItem& item : m_statement.order) {
            // Resolve registers an unknown name as a parameter, so it must still be given a value
            // although it adds no sort key.
            const ValueSource value = Resolve(item.column);
            if (value.kind != ValueSource::Kind::Column) {
                continue;  // a parameter is the same for every row
            }
            if (!IsComparable(m_plan.slotKinds[value.index])) {
                throw errors::Raise(errors::kCannotSortOn, {item.column.Spelling()});
            }
            m_plan.order.push_back(PlannedOrder{value.index, item.descending});
        }
    }

    const SelectStatement& m_statement;
    const CodePage& m_codePage;
    const std::vector<std::string>& m_boundColumns;
    std::vector<std::string> m_tableNames;  // as written in FROM
    QueryPlan m_plan;
};

}  // namespace

// The binder lives only for this call. The plan copies the names it needs and shares ownership of
// the table sources, so it does not depend on the statement afterwards.
QueryPlan BindQuery(const SelectStatement& statement, DataSource& tables, const CodePage& codePage,
                    const std::vector<std::string>& boundColumns) {
    return Binder(statement, tables, codePage, boundColumns).Run();
}

}  // namespace vexlor::dao::sql
