// The event list on its own: lines pair only as the rules it is given say,
// and without rules every line stands alone and a typed delay is only text.
#include "COwnerListBox.h"
#include "IOwnerListRules.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pairs line i with the line whose value is i's value plus (or minus) 100;
// a typed delay "n" becomes value n << 8 shown as "<n> <unit>".
class PlusHundredRules : public IOwnerListRules {
public:
    int Partner(std::span<const quint32> values, int index) const override {
        const quint32 v = values[static_cast<size_t>(index)];
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] == v + 100 || values[i] + 100 == v) {
                return static_cast<int>(i);
            }
        }
        return (v & 0xFF) == 0 ? index : -1;
    }
    quint32 DelayValue(const QString& typed) const override { return typed.toUInt() << 8; }
    QString DelayText(quint32 value, const QString& unit) const override {
        return QString::number(value >> 8) + QLatin1Char(' ') + unit;
    }
};

struct PairCase {
    bool withRules;
    int select;
    std::vector<int> highlighted;
};

class OwnerListRulesTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(OwnerListRulesTest, PartnerComesFromTheRules) {
    QWidget page;
    PlusHundredRules rules;
    auto* list = new COwnerListBox(&page, 7, nullptr, GetParam().withRules ? &rules : nullptr);
    for (quint32 v : {1u, 0x500u, 101u, 3u}) {
        list->AddLine(QStringLiteral("x"), v);
    }
    list->setCurrentRow(GetParam().select);
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->IsHighlighted(i)) {
            rows.push_back(i);
        }
    }
    EXPECT_EQ(rows, GetParam().highlighted);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerListRulesTest,
                         ::testing::Values(PairCase{true, 0, {0, 2}}, PairCase{true, 2, {0, 2}},
                                           PairCase{true, 1, {1}},  // stands alone
                                           PairCase{true, 3, {3}},  // pair missing
                                           PairCase{false, 0, {0}}, // no rules
                                           PairCase{false, 2, {2}}));

TEST(OwnerListRules, TypedDelayGoesThroughTheRulesOrStaysText) {
    for (bool withRules : {true, false}) {
        QWidget page;
        PlusHundredRules rules;
        auto* list = new COwnerListBox(&page, 7, nullptr, withRules ? &rules : nullptr);
        list->SetDelayUnit(QStringLiteral("u"));
        list->AddLine(QStringLiteral("old"), 0x500);
        list->setCurrentRow(0);
        list->OpenEditor(true);
        ASSERT_NE(list->Editor(), nullptr);
        list->Editor()->setText(QStringLiteral("7"));
        list->CommitEdit();
        EXPECT_EQ(list->LineValue(0), withRules ? 0x700u : 0x500u) << withRules;
        EXPECT_EQ(list->LineText(0), withRules ? QStringLiteral("7 u") : QStringLiteral("7"))
            << withRules;
    }
}

} // namespace
