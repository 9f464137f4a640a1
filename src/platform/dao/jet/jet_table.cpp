/*
 * Presents one stored table as a list of columns and as streams of rows. The constructor opens a
 * reader only to copy the column names and kinds; each Scan opens another reader and hands it to a
 * row stream. For every row, the stream passes the requested fields to the decoder, which the
 * table and its streams share.
 */
#include "platform/dao/jet/jet_table.h"

namespace vexlor::dao::jet {
namespace {

class JetRowStream final : public RowStream {
public:
    JetRowStream(std::unique_ptr<MdbTableReader> reader, std::vector<std::size_t> columns,
                 std::shared_ptr<const JetValueDecoder> decoder)
        : m_reader(std::move(reader)), m_columns(std::move(columns)), m_decoder(std::move(decoder)) {}

    bool Next(std::vector<Cell>& cells) override {
        if (!m_reader->NextRow()) {
            return false;
        }
        const auto& definitions = m_reader->Columns();
        const auto& fields = m_reader->Fields();
        cells.resize(m_columns.size());
        // Cells follow the order of the request: columns {4, 1} put column 4 in cells[0] and
        // column 1 in cells[1]. The indexes are not checked here, so they must be valid for the
        // table.
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const std::size_t column = m_columns[i];
            cells[i] =
                m_decoder->Decode(definitions[column], fields[column], m_reader->PageBytes(), m_reader->CurrentPage());
        }
        return true;
    }

private:
    std::unique_ptr<MdbTableReader> m_reader;
    std::vector<std::size_t> m_columns;
    std::shared_ptr<const JetValueDecoder> m_decoder;
};

}  // namespace

JetTable::JetTable(std::string name, std::uint32_t definitionPage, std::shared_ptr<const MdbDatabase> database,
                   const std::shared_ptr<const JetTextDecoder>& text)
    : m_name(std::move(name)),
      m_definitionPage(definitionPage),
      m_database(std::move(database)),
      m_decoder(std::make_shared<const JetValueDecoder>(m_database->File(), text, m_name)) {
    const auto reader = m_database->OpenTable(m_definitionPage, m_name);
    for (const MdbColumnDefinition& column : reader->Columns()) {
        m_columns.push_back(SourceColumn{column.name, KindOfJetType(column.type)});
    }
}

std::unique_ptr<RowStream> JetTable::Scan(const std::vector<std::size_t>& columns) {
    auto reader = m_database->OpenTable(m_definitionPage, m_name);
    // The caller chose its indexes from m_columns, so a different number of columns could make
    // them point past the end. Only the number is compared.
    if (reader->Columns().size() != m_columns.size()) {
        throw m_database->File()->Damaged("the definition of table '" + m_name + "' changed while it was open");
    }
    return std::make_unique<JetRowStream>(std::move(reader), columns, m_decoder);
}

}  // namespace vexlor::dao::jet
