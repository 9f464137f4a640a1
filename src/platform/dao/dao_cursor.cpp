/*
 * Runs a prepared query when its rows are first needed and steps through the result. Questions
 * about rows go through Result, which calls ReadRows once; ReadRows stores the rows and MoveTo
 * sets the position, the count of rows reached and the bound members. Field names are resolved to
 * column indexes by FieldIndex, for bindings and single reads alike. Closing with the database
 * drops the rows, and later questions about them raise 3420.
 */
#include "platform/dao/dao_cursor.h"

#include <algorithm>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/text/plain_text.h"
#include "platform/dao/text/text_order.h"

namespace vexlor::dao {

namespace {

COleVariant VariantOf(const dao::Cell& cell) {
    struct Convert {
        COleVariant operator()(std::monostate) const { return COleVariant::Null(); }
        COleVariant operator()(std::int16_t value) const { return COleVariant(value); }
        COleVariant operator()(std::int32_t value) const { return COleVariant(value); }
        COleVariant operator()(const std::string& text) const { return COleVariant(text, VT_BSTR); }
        // A value kept out of the row is read from its source here, so this conversion can throw
        // an EngineError.
        COleVariant operator()(const dao::LazyValue& lazy) const { return COleVariant(lazy.Read(), VT_BSTR); }
    };
    return std::visit(Convert{}, cell);
}

// A bound member receives the field converted to its type; Null gives an empty text or 0.
void Fill(const CDaoFieldExchange::Binding& binding, const dao::Cell& cell) {
    COleVariant value = VariantOf(cell);
    const bool null = value.IsNull();
    switch (binding.type) {
    case CDaoFieldExchange::ColumnType::Text:
        if (!null) {
            value.ChangeType(VT_BSTR);
        }
        *static_cast<std::string*>(binding.target) = null ? std::string() : value.TakeText();
        break;
    case CDaoFieldExchange::ColumnType::Long:
        if (!null) {
            value.ChangeType(VT_I4);
        }
        *static_cast<std::int32_t*>(binding.target) = null ? 0 : value.Long();
        break;
    case CDaoFieldExchange::ColumnType::Short:
        if (!null) {
            value.ChangeType(VT_I2);
        }
        *static_cast<std::int16_t*>(binding.target) = null ? std::int16_t{0} : static_cast<std::int16_t>(value.Long());
        break;
    }
}

}  // namespace

DaoCursor::DaoCursor(std::shared_ptr<DaoEngineDatabase> database, std::shared_ptr<DaoPreparedQuery> query)
    : m_database(std::move(database)), m_query(std::move(query)), m_valuesAtOpen(m_query->CurrentValues()) {
    // Registering comes last: if taking the parameter values throws, the destructor does not run
    // and nothing would unregister the cursor.
    m_database->Register(*this);
}

DaoCursor::~DaoCursor() {
    m_database->Unregister(*this);
}

void DaoCursor::Requery() {
    // Takes the query's present values, not those saved at the open. If the run throws, the
    // earlier rows and position remain.
    ReadRows(Query().CurrentValues());
}

void DaoCursor::Bind(const std::vector<CDaoFieldExchange::Binding>& bindings) {
    m_bindings.clear();
    for (const auto& binding : bindings) {
        const auto field = FieldIndex(binding.column);
        if (!field) {
            throw dao::errors::Raise(dao::errors::kItemNotFound, {binding.column});
        }
        m_bindings.emplace_back(binding, *field);
    }
    // Without rows yet, binding does not run the query; the members are filled when the first read
    // moves to row 0.
    if (m_result) {
        FillBoundMembers();
    }
}

bool DaoCursor::IsEOF() {
    // The first call reads the rows. An empty result has position 0 and row count 0, so it is at
    // its end at once.
    return m_position >= Result().RowCount();
}

void DaoCursor::MoveFirst() {
    if (Result().RowCount() == 0) {
        throw dao::errors::Raise(dao::errors::kNoCurrentRecord);
    }
    MoveTo(0);
}

void DaoCursor::MoveNext() {
    if (IsEOF()) {
        throw dao::errors::Raise(dao::errors::kNoCurrentRecord);
    }
    // From the last row this lands one past it, which is the end; a further call then raises 3021.
    MoveTo(m_position + 1);
}

long DaoCursor::RecordCount() {
    // Makes sure the rows are read, since the count is 0 before that. With five rows it gives 1 at
    // first and 3 after two calls of MoveNext, and MoveFirst does not lower it.
    Result();
    return static_cast<long>(m_reached);
}

const dao::Cell& DaoCursor::CurrentCell(const std::string& name) {
    // The name is checked before the position, so an unknown name gives 3265 even at the end.
    const auto field = FieldIndex(name);
    if (!field) {
        throw dao::errors::Raise(dao::errors::kItemNotFound, {name});
    }
    if (IsEOF()) {
        throw dao::errors::Raise(dao::errors::kNoCurrentRecord);
    }
    return Result().At(m_position, *field);
}

COleVariant DaoCursor::FieldValue(const std::string& name) {
    return VariantOf(CurrentCell(name));
}

DeferredText DaoCursor::DeferredFieldText(const std::string& name) {
    const dao::Cell& cell = CurrentCell(name);
    if (const auto* lazy = std::get_if<dao::LazyValue>(&cell)) {
        return lazy->source->ReadDeferred(lazy->locator);
    }
    COleVariant value = VariantOf(cell);
    if (value.IsNull()) {
        return {0, [] { return std::string(); }};
    }
    value.ChangeType(VT_BSTR);
    // Held through a shared pointer because std::function needs a copyable callable. The call
    // moves the text out, which is why convert may run once only.
    auto text = std::make_shared<std::string>(value.TakeText());
    return {text->size(), [text] { return std::move(*text); }};
}

DaoPreparedQuery& DaoCursor::Query() const {
    if (!m_query->IsOpen()) {
        throw dao::errors::Raise(dao::errors::kObjectInvalid);
    }
    return *m_query;
}

void DaoCursor::CloseWithDatabase() {
    m_result.reset();
    // With the rows gone, Result turns to ReadRows, which sees this flag and throws instead of
    // running the query again.
    m_closed = true;
}

const dao::sql::ResultSet& DaoCursor::Result() {
    if (!m_result) {
        ReadRows(m_valuesAtOpen);
    }
    return *m_result;
}

void DaoCursor::ReadRows(const dao::sql::ParameterValues& values) {
    if (m_closed) {
        throw dao::errors::Raise(dao::errors::kObjectInvalid);
    }
    // The result must be stored before MoveTo, which calls Result itself and would otherwise start
    // another read.
    m_result = std::make_unique<dao::sql::ResultSet>(Query().Run(values));
    // Reset before the move because MoveTo can only raise this count.
    m_reached = 0;
    MoveTo(0);
}

std::optional<std::size_t> DaoCursor::FieldIndex(const std::string& name) {
    for (const auto& [known, field] : m_knownNames) {
        if (known == name) {
            return field;
        }
    }
    const auto& outputs = Query().Plan().outputs;
    const std::string bare = dao::BareName(name);
    const auto& codePage = *m_database->CodePage();
    // The plain names of all outputs are tried before the qualified ones, and the first match
    // wins. Only names that were found are remembered.
    for (const auto member : {&dao::sql::PlannedOutput::name, &dao::sql::PlannedOutput::qualified}) {
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (dao::TextEquals(outputs[i].*member, bare, codePage)) {
                m_knownNames.emplace_back(name, i);
                return i;
            }
        }
    }
    return std::nullopt;
}

void DaoCursor::MoveTo(std::size_t row) {
    const std::size_t rows = Result().RowCount();
    m_position = std::min(row, rows);
    // With three rows, moving to row 0 gives 1 and moving to the end gives 3, not 4; an empty
    // result stays at 0.
    m_reached = std::max(m_reached, std::min(m_position + 1, rows));
    FillBoundMembers();
}

void DaoCursor::FillBoundMembers() {
    if (IsEOF()) {
        // At the end the bound members keep the values of the last row they were filled from.
        return;
    }
    for (const auto& [binding, field] : m_bindings) {
        Fill(binding, Result().At(m_position, field));
    }
}

}  // namespace vexlor::dao
