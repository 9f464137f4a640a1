#include "platform/dao/jet/jet_data_source.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "platform/dao/engine/engine_errors.h"
#include "platform/dao/engine/odbc_sources.h"
#include "platform/dao/jet/linked_file.h"
#include "platform/dao/text/text_order.h"

namespace dao::jet {
namespace {

constexpr int kMaxLinkDepth = 8;  // links that lead to links, at most this far (and never in a circle)

std::string CanonicalPath(const std::string& path) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

}  // namespace

struct JetDataSource::OpenedFile {
    std::shared_ptr<const JetFile> file;
    std::shared_ptr<const MdbDatabase> database;
    std::shared_ptr<const JetTextDecoder> text;
    std::optional<JetCatalog> catalog;
};

JetDataSource::JetDataSource(const std::string& path, std::shared_ptr<const CodePage> codePage,
                             unsigned odbcTimeoutSeconds)
    : m_codePage(std::move(codePage)), m_odbcLinks(odbcTimeoutSeconds), m_main(Open(path)) {
}

std::shared_ptr<JetDataSource::OpenedFile> JetDataSource::Open(const std::string& path) {
    const std::string key = CanonicalPath(path);
    if (const auto known = m_files.find(key); known != m_files.end()) {
        return known->second;
    }
    auto opened = std::make_shared<OpenedFile>();
    opened->file = JetFile::Open(path);
    opened->database = std::make_shared<const MdbDatabase>(opened->file, m_codePage);
    opened->text = std::make_shared<const JetTextDecoder>(opened->file->Header(), m_codePage);
    opened->catalog.emplace(opened->database, opened->text, *m_codePage);
    m_files.emplace(key, opened);
    return opened;
}

std::shared_ptr<TableSource> JetDataSource::FindTable(const std::string& name) {
    const std::string key = FoldedText(name, *m_codePage);
    if (const auto known = m_tables.find(key); known != m_tables.end()) {
        return known->second;
    }
    auto table = Resolve(*m_main, name, 0);
    m_tables.emplace(key, table);
    return table;
}

std::shared_ptr<TableSource> JetDataSource::Resolve(const OpenedFile& file, const std::string& name, int linkDepth) {
    const CatalogEntry* entry = file.catalog->Find(name);
    if (entry == nullptr) {
        if (linkDepth == 0) {
            throw errors::Raise(errors::kTableNotFound, {name});
        }
        throw errors::Raise(errors::kLinkedTableNotFound, {name, file.file->Path()});
    }
    switch (entry->type) {
    case CatalogType::LocalTable:
        return std::make_shared<JetTable>(entry->name, entry->id, file.database, file.text);
    case CatalogType::AccessLink:
        return FollowAccessLink(file, *entry, linkDepth);
    case CatalogType::OdbcLink:
        return m_odbcLinks.Open(entry->name, entry->connect, entry->foreignName, m_codePage);
    case CatalogType::SavedQuery:
        break;
    }
    throw errors::Raise(errors::kSavedQueryNotSupported, {entry->name});
}

std::shared_ptr<TableSource> JetDataSource::FollowAccessLink(const OpenedFile& file, const CatalogEntry& link,
                                                             int linkDepth) {
    if (linkDepth >= kMaxLinkDepth) {
        throw errors::Raise(errors::kLinkedTableNotFound, {link.foreignName, link.database});
    }
    const auto path = FindLinkedFile(link.database, file.file->Path());
    if (!path) {
        throw errors::Raise(errors::kFileNotFound, {link.database});
    }
    const auto linked = Open(*path);
    return Resolve(*linked, link.foreignName.empty() ? link.name : link.foreignName, linkDepth + 1);
}

JetSortOrder JetDataSource::TextSortOrder() const {
    return m_main->file->Header().version == JetVersion::Jet3 ? JetSortOrder::Jet3General : JetSortOrder::Jet4General;
}

std::vector<std::string> JetDataSource::LinkedFiles() {
    std::vector<std::string> files;
    std::set<std::string> listed{CanonicalPath(m_main->file->Path())};
    const auto list = [&](const std::string& path) {
        const bool added = listed.insert(CanonicalPath(path)).second;
        if (added) {
            files.push_back(path);
        }
        return added;
    };
    std::vector<std::pair<std::shared_ptr<OpenedFile>, int>> pending{{m_main, 0}};
    while (!pending.empty()) {
        const auto [file, depth] = pending.back();
        pending.pop_back();
        for (const CatalogEntry& entry : file->catalog->Entries()) {
            if (entry.type != CatalogType::AccessLink) {
                continue;
            }
            const auto found = FindLinkedFile(entry.database, file->file->Path());
            if (!found) {
                for (const std::string& place : LinkedFilePlaces(entry.database, file->file->Path())) {
                    list(place);
                }
                continue;
            }
            if (!list(*found) || depth + 1 >= kMaxLinkDepth) {
                continue;
            }
            try {
                pending.emplace_back(Open(*found), depth + 1);
            } catch (const EngineError&) {
                // The file is listed; its own links stay unknown, and a query that uses it meets the error.
            }
        }
    }
    return files;
}

}  // namespace dao::jet
