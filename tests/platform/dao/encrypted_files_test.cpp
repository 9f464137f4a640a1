// Files whose pages are RC4-encrypted (a database key in page 0) read as their plain copies do.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "platform/dao/jet/rc4.h"
#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Encrypts a plain file as Jet does with a database key: page 0's header region with the fixed key,
// every other page with the database key xor its number.
void Encrypt(const std::string& path, std::uint32_t databaseKey) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The version byte lies before the encrypted header region, which begins at 0x18, so it can be
    // read directly.
    const bool jet3 = bytes.at(0x14) == 0;
    const std::size_t pageSize = jet3 ? 2048 : 4096;
    const std::array<std::uint8_t, 4> headerKey = {0xC7, 0xDA, 0x39, 0x6B};
    const auto header = std::span(bytes).subspan(0x18, jet3 ? 126 : 128);
    // RC4 xors with a key stream, so the same call both uncovers and covers. The region is
    // uncovered here, the database key is set at 0x3E, low byte first, and the second call covers
    // it again.
    vexlor::dao::jet::Rc4Apply(headerKey, header);
    for (int i = 0; i < 4; ++i) {
        bytes[0x3E + i] = static_cast<std::uint8_t>(databaseKey >> (8 * i));
    }
    vexlor::dao::jet::Rc4Apply(headerKey, header);
    // Page 0 is left out, as only its header region is encrypted. For the key 0x5A17C3E9, page 1
    // uses 0x5A17C3E8, that is the bytes E8 C3 17 5A. The file must consist of whole pages, or the
    // last subspan would run past its end.
    for (std::size_t page = 1; page * pageSize < bytes.size(); ++page) {
        const std::uint32_t key = databaseKey ^ static_cast<std::uint32_t>(page);
        const std::array<std::uint8_t, 4> pageKey = {
            static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key >> 16),
            static_cast<std::uint8_t>(key >> 24)};
        vexlor::dao::jet::Rc4Apply(pageKey, std::span(bytes).subspan(page * pageSize, pageSize));
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class EncryptedFiles : public dao_test::FormatTest {};

TEST_P(EncryptedFiles, ReadLikeTheirPlainCopies) {
    auto builder = Builder();
    // 15000 characters fit no single page of either size, so this value is read from several
    // pages, each under its own key.
    builder.AddScriptWithSource("chained", std::string(15000, 'c'))
        .AddScriptWithSource("single", std::string(1500, 's'))
        .AddScriptWithSource("small", "Attach \"Main Window\"")
        .AddAlias(std::string("Main Window"), std::string("IEXPLORE.EXE"));
    const std::vector<std::string> fields{"ZV_NAME", "SOURCE_CODE"};
    CDaoDatabase plain;
    plain.Open(Write(builder, "plain.mdb"), false, false, "");
    const Rows expected = dao_test::ReadRows(plain, dao_test::kScriptsQuery, fields);
    // Without this check two empty results would compare equal and the test would prove nothing.
    ASSERT_EQ(expected.size(), 3u);

    const std::string path = Write(builder, "encrypted.mdb");
    Encrypt(path, 0x5A17C3E9);
    CDaoDatabase encrypted;
    encrypted.Open(path, false, false, "");
    EXPECT_EQ(dao_test::ReadRows(encrypted, dao_test::kScriptsQuery, fields), expected);
    EXPECT_EQ(dao_test::ReadRows(encrypted, "ZV_MAP_ATTACH_ALIAS", {"MODULE"}), (Rows{{"IEXPLORE.EXE"}}));
}

DAO_INSTANTIATE_FOR_FORMATS(EncryptedFiles);

}  // namespace
