// Field values (COleVariant) and the engine's exception object.
#include <gtest/gtest.h>

#include "platform/dao/ole_variant.h"
#include "support/engine_test_support.h"

using namespace vexlor::dao;

namespace {

TEST(OleVariant, TextsKeepTheirBytesAndConvertToNumbers) {
    // Relabelling VT_BSTRT as VT_BSTR leaves the characters alone, blanks included, while
    // conversion to VT_I4 accepts the blanks around the number. Going back to VT_BSTR formats the
    // number afresh, so "  -42 " returns as "-42".
    COleVariant text(std::string("  -42 "), VT_BSTRT);
    EXPECT_EQ(text.vt(), VT_BSTRT);
    text.ChangeType(VT_BSTR);
    EXPECT_EQ(text.Text(), "  -42 ");
    text.ChangeType(VT_I4);
    EXPECT_EQ(text.vt(), VT_I4);
    EXPECT_EQ(text.Long(), -42);
    text.ChangeType(VT_BSTR);
    EXPECT_EQ(text.Text(), "-42");
    // The explicit length is needed: built from the bare literal, the string would end at the zero
    // byte and hold \xE9 alone.
    COleVariant bytes(std::string("\xE9\x00\xFF", 3), VT_BSTRT);
    EXPECT_EQ(bytes.TakeText(), std::string("\xE9\x00\xFF", 3));
}

TEST(OleVariant, NumbersConvertToTextAndBetweenWidths) {
    COleVariant shortValue(std::int16_t{-7});
    EXPECT_EQ(shortValue.vt(), VT_I2);
    shortValue.ChangeType(VT_I4);
    EXPECT_EQ(shortValue.Long(), -7);
    COleVariant longValue(std::int32_t{2147483647});
    longValue.ChangeType(VT_BSTRT);
    EXPECT_EQ(longValue.Text(), "2147483647");
    // A default-constructed value is empty and converts to 0, unlike Null, which refuses the same
    // conversion with 3162.
    COleVariant empty;
    empty.ChangeType(VT_I4);
    EXPECT_EQ(empty.Long(), 0);
}

TEST(OleVariant, ConversionsThatCannotBeMadeRaiseTheEnginesErrors) {
    struct Failure {
        COleVariant value;
        VarType target;
        int code;
    };
    // Null gives 3162 for text and number alike. Text that is not wholly a number gives 3421, the
    // empty string included. A number too large for its target gives 3349: 99999999999 exceeds
    // 2147483647, and 40000 exceeds 32767. Each case is copied because the elements of a braced
    // list are const and ChangeType alters its object.
    for (Failure failure : {Failure{COleVariant::Null(), VT_BSTR, 3162}, Failure{COleVariant::Null(), VT_I4, 3162},
                            Failure{COleVariant(std::string("12x"), VT_BSTR), VT_I4, 3421},
                            Failure{COleVariant(std::string(""), VT_BSTR), VT_I4, 3421},
                            Failure{COleVariant(std::string("99999999999"), VT_BSTR), VT_I4, 3349},
                            Failure{COleVariant(std::int32_t{40000}), VT_I2, 3349},
                            Failure{COleVariant(std::int32_t{1}), VT_NULL, 3421}}) {
        const CDaoException error = dao_test::ExceptionOf([&] { failure.value.ChangeType(failure.target); });
        ASSERT_TRUE(error.m_pErrorInfo);
        EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, failure.code);
        EXPECT_EQ(error.m_pErrorInfo->m_strSource, "DAO.Field");
    }
    // The accessors do not convert: text "1" is refused by Long() although ChangeType(VT_I4) would
    // take it, and a VT_I4 value is refused by Text().
    EXPECT_EQ(dao_test::ErrorCodeOf([] { COleVariant::Null().Text(); }), 3162);
    EXPECT_EQ(dao_test::ErrorCodeOf([] { COleVariant(std::int32_t{1}).Text(); }), 3421);
    EXPECT_EQ(dao_test::ErrorCodeOf([] { COleVariant(std::string("1"), VT_BSTR).Long(); }), 3421);
}

TEST(OleVariant, ClearingEmptiesTheValue) {
    COleVariant value(std::string("x"), VT_BSTRT);
    value.Clear();
    // Empty and Null are separate states, so a cleared value does not count as Null.
    EXPECT_EQ(value.vt(), VT_EMPTY);
    EXPECT_FALSE(value.IsNull());
    EXPECT_TRUE(COleVariant::Null().IsNull());
}

TEST(DaoException, EngineErrorsCarryOneCurrentError) {
    const CDaoException error = CDaoException::Engine(3078, "description", "DAO.Recordset");
    // The code sits in the low half of the scode: 3078 is 0xC06, added to 0x800A0000.
    EXPECT_EQ(error.m_scode, static_cast<std::int32_t>(0x800A0C06u));
    EXPECT_EQ(error.m_nAfxDaoError, NO_AFX_DAO_ERROR);
    ASSERT_TRUE(error.m_pErrorInfo);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3078);
    EXPECT_EQ(error.m_pErrorInfo->m_strSource, "DAO.Recordset");
    EXPECT_EQ(error.m_pErrorInfo->m_strDescription, "description");
    EXPECT_EQ(error.GetErrorCount(), 1);
    // Without a source argument the error for 3024 names DAO.Database.
    EXPECT_EQ(CDaoException::Engine(3024, "d").m_pErrorInfo->m_strSource, "DAO.Database");
}

TEST(DaoException, ErrorListsSelectTheirCurrentError) {
    CDaoException error = CDaoException::Engine(3146, "ODBC call failed.");
    error.AddError(CDaoErrorInfo{1, "ODBC", "first"});
    error.AddError(CDaoErrorInfo{2, "ODBC", "second"});
    // The error made by Engine counts as the first entry, so two additions make three, and adding
    // leaves the current error where it was.
    EXPECT_EQ(error.GetErrorCount(), 3);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 3146);
    // Positions count from zero, so 2 selects the last of the three entries.
    error.GetErrorInfo(2);
    EXPECT_EQ(error.m_pErrorInfo->m_strDescription, "second");
    error.GetErrorInfo(1);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 1);
    // A position outside 0 to 2 is ignored: the entry selected before, at position 1, stays
    // current.
    error.GetErrorInfo(7);
    EXPECT_EQ(error.m_pErrorInfo->m_lErrorCode, 1);
}

TEST(DaoException, FrameworkErrorsHaveNoDetailsButADescription) {
    for (const AfxDaoError code :
         {AFX_DAO_ERROR_ENGINE_INITIALIZATION, AFX_DAO_ERROR_DFX_BIND, AFX_DAO_ERROR_OBJECT_NOT_OPEN}) {
        const CDaoException error = CDaoException::Framework(code);
        EXPECT_EQ(error.m_nAfxDaoError, code);
        EXPECT_EQ(error.m_scode, 0);
        // Errors of this kind carry no engine entry, so a handler has to test m_pErrorInfo before
        // reading through it.
        EXPECT_FALSE(error.m_pErrorInfo);
        EXPECT_EQ(error.GetErrorCount(), 0);
        EXPECT_FALSE(error.FrameworkDescription().empty());
    }
}

}  // namespace
