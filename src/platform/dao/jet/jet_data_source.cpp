#include "platform/dao/jet/jet_data_source.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/dao/core/engine_errors.h"
#include "platform/dao/jet/linked_file.h"
#include "platform/dao/text/text_order.h"

namespace vexlor::dao::jet {
namespace {

constexpr int kMaxLinkDepth = 8;  // links that lead to links, at most this far (and never in a circle)

std::string CanonicalPath(const std::string& path) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

struct JetDataSource::OpenedFile {
    std::shared_ptr<const JetFile> file;
    std::shared_ptr<const MdbDatabase> database;
    std::shared_ptr<const JetTextDecoder> text;
    std::optional<JetCatalog> catalog;
    // The canonical path of the file each Access link leads to, by the link's stored path; none
    // when it leads to no file.
    std::map<std::string, std::optional<std::string>> linkTargets;
};

JetDataSource::JetDataSource(const std::string& path, std::shared_ptr<const CodePage> codePage,
                             std::unique_ptr<ForeignLinks> foreignLinks)
    : m_codePage(std::move(codePage)), m_foreignLinks(std::move(foreignLinks)), m_main(Open(path)) {
    ResolveLinks();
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

// Nearest files first, so that each file's links are resolved at the least depth a query reaches it.
void JetDataSource::ResolveLinks() {
    m_listed.insert(CanonicalPath(m_main->file->Path()));
    std::vector<std::shared_ptr<OpenedFile>> files{m_main};
    for (int linkDepth = 0; !files.empty(); ++linkDepth) {
        std::vector<std::shared_ptr<OpenedFile>> next;
        for (const auto& file : files) {
            ResolveLinksOf(*file, linkDepth, next);
        }
        files = std::move(next);
    }
}

// Finds and lists the files of the links of one file; opens the Access files that a query may follow
// them to, and adds those not opened before to next.
void JetDataSource::ResolveLinksOf(OpenedFile& file, int linkDepth, std::vector<std::shared_ptr<OpenedFile>>& next) {
    for (const CatalogEntry& entry : file.catalog->Entries()) {
        if (entry.type == CatalogType::OdbcLink) {
            for (const std::string& dataSourceFile : m_foreignLinks->Files(entry.connect)) {
                List(dataSourceFile);
            }
        }
        if (entry.type != CatalogType::AccessLink || file.linkTargets.contains(entry.database)) {
            continue;
        }
        const auto found = FindLinkedFile(entry.database, file.file->Path());
        if (!found) {
            file.linkTargets.emplace(entry.database, std::nullopt);
            for (const std::string& place : LinkedFilePlaces(entry.database, file.file->Path())) {
                List(place);
            }
            continue;
        }
        const std::string path = AbsolutePath(*found);
        const std::string key = CanonicalPath(path);
        file.linkTargets.emplace(entry.database, key);
        List(path);
        // A query follows no link of a file this deep: the files its links name are listed, not opened.
        if (linkDepth >= kMaxLinkDepth || m_files.contains(key) || m_unopenedFiles.contains(key)) {
            continue;
        }
        try {
            next.push_back(Open(path));
        } catch (const EngineError& error) {
            m_unopenedFiles.emplace(key, error);  // raised again by the query that uses the file
        }
    }
}

void JetDataSource::List(const std::string& path) {
    if (m_listed.insert(CanonicalPath(path)).second) {
        m_linkedFiles.push_back(path);
    }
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
        return m_foreignLinks->Open(entry->name, entry->connect, entry->foreignName, m_codePage);
    case CatalogType::SavedQuery:
        break;
    }
    throw errors::Raise(errors::kSavedQueryNotSupported, {entry->name});
}

// Opens nothing: the link leads to the file found for it when the database was opened.
std::shared_ptr<TableSource> JetDataSource::FollowAccessLink(const OpenedFile& file, const CatalogEntry& link,
                                                             int linkDepth) {
    if (linkDepth >= kMaxLinkDepth) {
        throw errors::Raise(errors::kLinkedTableNotFound, {link.foreignName, link.database});
    }
    const auto target = file.linkTargets.find(link.database);
    if (target == file.linkTargets.end() || !target->second) {
        throw errors::Raise(errors::kFileNotFound, {link.database});
    }
    if (const auto failed = m_unopenedFiles.find(*target->second); failed != m_unopenedFiles.end()) {
        throw failed->second;
    }
    return Resolve(*m_files.at(*target->second), link.foreignName.empty() ? link.name : link.foreignName,
                   linkDepth + 1);
}

JetSortOrder JetDataSource::TextSortOrder() const {
    return m_main->file->Header().version == JetVersion::Jet3 ? JetSortOrder::Jet3General : JetSortOrder::Jet4General;
}

std::vector<std::string> JetDataSource::LinkedFiles() {
    return m_linkedFiles;
}

}  // namespace vexlor::dao::jet
