// The four advanced-search dialogs (holder search, two-period comparison, multi-period
// comparison, institution analysis), run through runDialog the way their pages run them: the
// conditions they hand out, the order of their checks, blank names, the limit of ten saved
// searches, saving and renaming, names turned into codes, and a save that fails; and the tag
// row that the host pages delegate their saved-search tags to.
#include "fixtures/companydb.h"
#include "fixtures/dbfaults.h"
#include "testutil/layoutchecks.h"
#include "testutil/testutil.h"

#include "DBSrc/dbadvancesearch.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "common/Messages.h"
#include "common/Prompt.h"
#include "common/constants.h"
#include "forms/search/holdercompareadvancesearchpopform.h"
#include "forms/search/holdersearchformlo_advancesearchpopform.h"
#include "forms/search/orgholderanalyzepopformlo_advancesearch.h"
#include "forms/search/searchtagrow.h"
#include "framer/checkboxcombo.h"
#include "framer/lumoadvancesearchlabelbutton.h"
#include "framer/lumotagbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace {

// Seeded searches are stored under this stock, and a saved row must carry it too. The limit and
// name rows below therefore work only while it is the stock that the fixture company makes
// current.
const QString kStock = QStringLiteral("000001");

// The returned code does three jobs: it is the searchBelonged value of a seeded row, the prefix of
// its id, and the first character expected in the id of a saved search. A kind other than the
// three tested here falls through to the institution code.
QString hostOf(const QString &kind)
{
    if (kind == "holder")
        return SEARCH_BELONGED_HOLDER_SEARCH;
    if (kind == "compare")
        return SEARCH_BELONGED_TWO_PERIOD;
    if (kind == "multi")
        return SEARCH_BELONGED_MULTI_PERIOD;
    return SEARCH_BELONGED_INSTITUTION;
}

// "7=00 9=000000" -> records (no id).
QList<QCOM_SearchConditionItem *> parseConditions(const QString &text)
{
    // The caller owns the records and has to delete them, as the tests do with qDeleteAll.
    QList<QCOM_SearchConditionItem *> list;
    for (const QString &part : text.split(' ', Qt::SkipEmptyParts)) {
        // Only the first '=' separates, so a value may hold semicolons: "3=0;2" becomes the key
        // "3" with the condition "0;2". A part such as "6=" gives an empty condition.
        const int eq = part.indexOf('=');
        list << new QCOM_SearchConditionItem(QString(), part.left(eq), part.mid(eq + 1));
    }
    return list;
}

// Inverse of parseConditions, used on emitted, stored and tag-row lists alike. List order is kept,
// so comparing two of these texts also compares the order of the records; ids are left out and
// have to be checked separately.
QString conditionsText(const QList<QCOM_SearchConditionItem *> &list)
{
    QStringList parts;
    for (const QCOM_SearchConditionItem *c : list)
        parts << c->distinguish + "=" + c->searchCondition;
    return parts.join(' ');
}

// Builds the dialog without a parent, so the caller owns it. Callers delete the preset records as
// soon as this returns, which means a dialog has to take what it needs from them in its
// constructor. The id and name belong to the search being edited in mode 2.
AdvanceSearchPopFormBase *makeDialog(const QString &kind, int mode, const QList<QCOM_SearchConditionItem *> &preset,
                                     const QString &id, const QString &name)
{
    const QMap<QString, QString> types{{"00", "全部"}, {"01", "一般机构法人"}, {"02", "个人"}, {"05", "社保基金"}};
    if (kind == "holder")
        return new holderSearchFormLO_AdvanceSearchPopForm(mode, types, {{"000000", "全部"}, {"000001", "北京"}, {"000002", "上海"}},
                                                           preset, id, name);
    // The range codes double as the item data that the "range" step looks up. There is
    // deliberately no 77 among them: the row with an unknown range depends on that.
    const QMap<int, QString> ranges{{0, "全部股东"}, {10, "前10名股东"}, {50, "前50名股东"}};
    const QMap<QString, QString> groups{{"00", "全部"}, {"99", "未分组股东"}, {"00000002", "重点"}};
    if (kind == "compare")
        return new holderCompareAdvanceSearchPopForm(mode, ranges, types, groups, preset, id, name);
    if (kind == "multi")
        return new holderMultiDateCompareAdvanceSearchPopForm(mode, ranges, types, groups, preset, id, name);
    // The entry 99 serves the row that checks 未知 and still expects an empty record 1.
    return new orgholderanalyzepopformlo_AdvanceSearch(mode, {{"0", "全部"}, {"1", "基金"}, {"2", "证券"}, {"3", "保险"}, {"99", "未知"}},
                                                       {{"0", "全部"}, {"1", "股票型基金"}, {"2", "混合型基金"}}, preset, id, name);
}

// The widget of a script key in the dialog of a kind.
QString widgetName(const QString &kind, const QString &key)
{
    // The three holder dialogs share one set of object names and the institution dialog has its
    // own. Scripts use neutral keys so that one fill() can drive all four. The save box is missing
    // from both tables because it is called cbxSaveSearch in each dialog.
    const bool org = kind == "org";
    static const QMap<QString, QString> plain{{"ratioMin", "lEditShareholdingRatioMin"},
                                              {"ratioMax", "lEditShareholdingRatioMax"},
                                              {"countMin", "lEditShareholdingCountMin"},
                                              {"countMax", "lEditShareholdingCountMax"},
                                              {"name", "lEditSearchName"},
                                              {"types", "ccbxHolderType"},
                                              {"regions", "ccbxHolderRegion"},
                                              {"groups", "ccbxHolderGroup"},
                                              {"ok", "tBtnOk"}};
    static const QMap<QString, QString> institution{{"ratioMin", "txtRatioMin"}, {"ratioMax", "txtRatioMax"},
                                                    {"countMin", "txtNumberMin"}, {"countMax", "txtNumberMax"},
                                                    {"name", "txtSearchName"},    {"fund", "cbxFundType"},
                                                    {"product", "cbxProductType"}, {"ok", "tBtnCommit"}};
    return (org ? institution : plain).value(key);
}

// Fills the dialog from a script "key=value;key=value" the way a user does, then presses OK.
void fill(QDialog &dialog, const QString &kind, const QString &script)
{
    // The position in this list is the behaviour code: "behaviours=1,4" clicks cbxIn and cbxMinus,
    // and the dialog is expected to hand out 3=1;4. Reordering the list would change the meaning
    // of the scripts.
    static const QStringList behaviourBoxes{"cbxStable", "cbxIn", "cbxOut", "cbxAdd", "cbxMinus"};
    // Steps run in the order written. Check boxes and labels are clicked rather than set, so a
    // step naming something the preset has already checked would uncheck it.
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        // A step without '=' is all key, as in "save". Skipping empty parts drops only steps of no
        // characters, so the blanks of "name=   " reach the name box unchanged.
        const int eq = step.indexOf('=');
        const QString key = eq < 0 ? step : step.left(eq);
        const QString value = eq < 0 ? QString() : step.mid(eq + 1);
        if (key == "save") {
            dialog.findChild<QCheckBox *>("cbxSaveSearch")->click();
        } else if (key == "behaviours") {
            for (const QString &code : value.split(','))
                dialog.findChild<QCheckBox *>(behaviourBoxes.at(code.toInt()))->click();
        } else if (key == "labels") {
            // Clicks follow the order of the script, while the result does not: "labels=LB,1001"
            // is expected to come out as 13=1001;LB.
            for (const QString &code : value.split(','))
                for (auto *b : dialog.findChildren<LumoAdvanceSearchLabelButton *>())
                    if (b->getLabelCode() == code)
                        b->click();
        } else if (key == "range") {
            auto *box = dialog.findChild<QComboBox *>("cbxRange");
            // Selection goes by the code in the item data, not by the caption, so "range=50" picks
            // 前50名股东 wherever it stands in the list.
            box->setCurrentIndex(box->findData(value.toInt()));
        } else if (auto *box = dialog.findChild<CheckboxCombo *>(widgetName(kind, key))) {
            // These boxes take the names shown, separated by '|', and not the codes. That is what
            // lets the institution rows test the turning of names into codes. An empty value
            // unchecks everything.
            box->setCheckedTexts(value.isEmpty() ? QStringList() : value.split('|'));
        } else if (auto *edit = dialog.findChild<QLineEdit *>(widgetName(kind, key))) {
            // Any text from the preset is removed first. The keys then arrive one at a time, and a
            // character the validator refuses is simply lost: typing "12a3" leaves 123 and "5.123"
            // leaves 5.12.
            edit->clear();
            if (key == "name")
                edit->setText(value); // the user may type blanks only
            else
                QTest::keyClicks(edit, value); // through the validator
        } else {
            QFAIL(qPrintable("unknown script step " + step));
        }
    }
    // click() runs the connected slots before it returns. By the time fill() ends, the checks,
    // prompts, saving and signals of OK are over, and the caller can read the dialog's result at
    // once.
    dialog.findChild<QToolButton *>(widgetName(kind, "ok"))->click();
}

} // namespace

// Every test function and data row gets a new scratch company and a new prompt recorder from
// init(), so saved searches and messages cannot leak from one row into the next. Only the
// configuration object lives for the whole run.
class TestSearchDialogs : public QObject
{
    Q_OBJECT
    AppConfig m_config;
    // Holds the database that both the dialogs and the fixtures::work... helpers use. It is
    // replaced for each row, which is why counts and ids can be compared exactly.
    std::unique_ptr<fixtures::ScratchCompany> m_company;
    // Collects the messages the dialogs show in place of a box that would wait for a user; the
    // tests read its codes, arguments, icons and texts afterwards.
    std::unique_ptr<ScriptedPromptHandler> m_prompts;

    // n saved searches "检索1".."检索n" of the host form for the current stock, ids in order.
    void seedSaved(const QString &host, int n)
    {
        // The counter is padded to four digits so that ids sort in the order of k: for k = 2 the
        // id is the host code followed by 2024010100000002. Only the base table is filled, so
        // these searches have a name but no conditions.
        for (int k = 1; k <= n; ++k)
            QVERIFY(fixtures::workRun("INSERT INTO searchBaseInfoTable (id, name, searchBelonged, stockCode) VALUES (?,?,?,?)",
                                      {host + "202401010000" + QString("%1").arg(k, 4, 10, QChar('0')), QString("检索%1").arg(k),
                                       host, kStock}));
        // Another stock's searches never count.
        QVERIFY(fixtures::workRun("INSERT INTO searchBaseInfoTable (id, name, searchBelonged, stockCode) VALUES (?,?,?,?)",
                                  {host + "9999", "检索1", host, "200001"}));
    }

private slots:
    void initTestCase()
    {
        // The global keeps a plain pointer to this member, which outlives every dialog the tests
        // create.
        g_appConfig = &m_config;
        setMessageCatalogPath(testutil::stageDir() + "/msg.ini");
    }
    void init()
    {
        // The order matters from here on: the labels and the option map need the open scratch
        // database, and the dialogs built later need both of them.
        fixtures::setSingleShareCompany(m_config);
        m_company = std::make_unique<fixtures::ScratchCompany>();
        QVERIFY2(m_company->isOpen(), qPrintable(m_company->error()));
        // By code the labels sort as 1001, LA, LB. The label buttons, the Tab order and the
        // emitted record 13 are all expected in that sequence.
        QVERIFY(fixtures::workRun("INSERT INTO holderLabelMT (labelCode, labelName, labelFixFlg) VALUES "
                                  "('1001', '稳定', 1), ('LA', '大户', 0), ('LB', '活跃', 0)"));
        dbAdvanceSearch db;
        m_config.searchOptionMap = db.getProjectMap();
        m_prompts = std::make_unique<ScriptedPromptHandler>();
    }
    void cleanup()
    {
        m_prompts.reset();
        m_company.reset();
    }

    // Each row opens one dialog with the preset, runs the script and presses OK. Three outcomes
    // are possible: "-" with a message means OK was refused; conditions with an empty tag mean the
    // search is applied but not stored; conditions with a tag mean it is stored as well.
    void dialogs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("saved");          // saved searches of the host form before
        // Both colons are written even when the message has no arguments, hence "E0083::". One
        // entry per row also proves that checking stops at the first failure.
        QTest::addColumn<QStringList>("codes");  // messages shown, "code:arg1:arg2"
        QTest::addColumn<QString>("conditions"); // emitted; "-" for none
        QTest::addColumn<QString>("tag");        // "mode:name" of searchTagSignal; "" for none

        // Holder search (host form 3).
        QTest::newRow("holder: mode 1 from 全部 gives two conditions and stores nothing")
            << "holder" << 1 << "7=00 9=000000" << "" << 0 << QStringList() << "7=00 9=000000" << "";
        // In a range record, 0 introduces the minimum and 1 the maximum. A lone minimum of 5 is
        // therefore "0;5", with nothing written for the open end.
        QTest::newRow("holder: ratio minimum only")
            << "holder" << 1 << "7=00 9=000000" << "ratioMin=5" << 0 << QStringList() << "7=00 9=000000 4=0;5" << "";
        // The maximum count is typed first, yet record 4 precedes record 5: the dialog fixes the
        // order of the records, not the user. A minimum equal to the maximum is a valid range.
        QTest::newRow("holder: count maximum only; equal bounds pass")
            << "holder" << 1 << "7=02 9=000001" << "countMax=1000;ratioMin=7.5;ratioMax=7.5" << 0 << QStringList()
            << "7=02 9=000001 4=0;7.5;1;7.5 5=1;1000" << "";
        QTest::newRow("holder: 100 is a ratio, 100.5 and letters cannot be typed")
            << "holder" << 1 << "7=00 9=000000" << "ratioMin=100.5;countMin=12a3" << 0 << QStringList()
            << "7=00 9=000000 4=0;100 5=0;123" << "";
        QTest::newRow("holder: three decimals cannot be typed")
            << "holder" << 1 << "7=00 9=000000" << "ratioMax=5.123" << 0 << QStringList() << "7=00 9=000000 4=1;5.12" << "";
        QTest::newRow("holder: ratio minimum above maximum")
            << "holder" << 1 << "7=00 9=000000" << "ratioMin=20;ratioMax=5" << 0 << QStringList{"E0083::"} << "-" << "";
        // Compared as text, "900" would sort after "1000" and this range would be refused; it has
        // to pass because the bounds are compared as numbers.
        QTest::newRow("holder: count minimum above maximum (as numbers)")
            << "holder" << 1 << "7=00 9=000000" << "countMin=900;countMax=1000" << 0 << QStringList() << "7=00 9=000000 5=0;900;1;1000"
            << "";
        // Type, region and name are all missing and the ratio bounds are reversed, so four checks
        // could fail. Only the message for the type may appear.
        QTest::newRow("holder: check order: type before region before name")
            << "holder" << 1 << "" << "save;ratioMin=9;ratioMax=1" << 0 << QStringList{"E0078::"} << "-" << "";
        QTest::newRow("holder: region empty") << "holder" << 1 << "7=00" << "save;name=大户" << 0
                                              << QStringList{"E0082::"} << "-" << "";
        QTest::newRow("holder: a name of blanks is no name") << "holder" << 1 << "7=00 9=000000" << "save;name=   " << 0
                                                             << QStringList{"E0085::"} << "-" << "";
        // Here both the name and the count range are wrong, and the message about the name wins.
        QTest::newRow("holder: the name is checked before the ranges")
            << "holder" << 1 << "7=00 9=000000" << "save;countMin=5;countMax=1" << 0 << QStringList{"E0085::"} << "-" << "";
        // Nine seeded searches plus the one of the other stock make ten rows in the table, yet the
        // save passes: the limit counts only this stock. The blanks around the name must be gone
        // in both the tag and the stored row.
        QTest::newRow("holder: saved with labels, trimmed name")
            << "holder" << 1 << "7=00 9=000000" << "save;name= 大户 ;labels=LB,1001" << 9 << QStringList()
            << "7=00 9=000000 13=1001;LB" << "1:大户";
        // The limit applies in mode 1 even when the save box is left unchecked, so the conditions
        // are not handed out either.
        QTest::newRow("holder: ten saved searches refuse a new one, also unsaved")
            << "holder" << 1 << "7=00 9=000000" << "" << 10 << QStringList{"E0087:检索标签:10"} << "-" << "";
        // With eleven already stored the refusal must still come, which a test for exactly ten
        // would miss. The message continues to name the limit of 10, not the number found.
        QTest::newRow("holder: eleven saved searches refuse too")
            << "holder" << 1 << "7=00 9=000000" << "save;name=新" << 11 << QStringList{"E0087:检索标签:10"} << "-" << "";
        QTest::newRow("holder: another search's name")
            << "holder" << 1 << "7=00 9=000000" << "save;name=检索2" << 3 << QStringList{"E0086:检索名称:"} << "-" << "";
        QTest::newRow("holder: a name differing in case is free")
            << "holder" << 1 << "7=00 9=000000" << "save;name=Big" << 0 << QStringList() << "7=00 9=000000" << "1:Big";
        // No "save" step is needed, since mode 2 opens with the save box checked. The ratio and
        // the label from the preset must come back untouched although the script changes only the
        // name.
        QTest::newRow("holder: mode 2 renames under its id, ten saved do not limit it")
            << "holder" << 2 << "7=00 9=000000 4=0;5 13=LA" << "name=检索1改" << 10 << QStringList()
            << "7=00 9=000000 4=0;5 13=LA" << "2:检索1改";
        // The name 检索1 is already in the table, but under the id being edited. The check for
        // duplicates must leave that row out, or an unchanged search could never be saved again.
        QTest::newRow("holder: mode 2 keeps its own name")
            << "holder" << 2 << "7=02 9=000002" << "" << 3 << QStringList() << "7=02 9=000002" << "2:检索1";

        // Two-period comparison (host form 1).
        QTest::newRow("compare: mode 1 gives range, types and groups")
            << "compare" << 1 << "6=0 7=00 8=00" << "" << 0 << QStringList() << "6=0 7=00 8=00" << "";
        // Behaviours go last, as record 3 after record 8, and carry the positions of the checked
        // boxes.
        QTest::newRow("compare: behaviours new and decreased")
            << "compare" << 1 << "6=0 7=00 8=00" << "behaviours=1,4;range=50" << 0 << QStringList()
            << "6=50 7=00 8=00 3=1;4" << "";
        QTest::newRow("compare: a preset checks stable and exited")
            << "compare" << 1 << "6=10 7=01;02 8=99 3=0;2" << "" << 0 << QStringList() << "6=10 7=01;02 8=99 3=0;2" << "";
        // The record is still handed out, with an empty value, when the preset names a range that
        // is not offered; the dialog does not fall back to the first entry.
        QTest::newRow("compare: an unknown range leaves none chosen")
            << "compare" << 1 << "6=77 7=00 8=00" << "" << 0 << QStringList() << "6= 7=00 8=00" << "";
        QTest::newRow("compare: check order: types, groups, behaviours, name")
            << "compare" << 1 << "6=0 7=00" << "save" << 0 << QStringList{"E0079::"} << "-" << "";
        // A behaviour is demanded only when the search is saved: the first comparison row leaves
        // all five boxes unchecked and passes.
        QTest::newRow("compare: no behaviour checked")
            << "compare" << 1 << "6=0 7=00 8=00" << "save;name=稳" << 0 << QStringList{"E0088::"} << "-" << "";
        QTest::newRow("compare: blank name after the behaviours")
            << "compare" << 1 << "6=0 7=00 8=00" << "save;behaviours=0;name= " << 0 << QStringList{"E0085::"} << "-" << "";
        QTest::newRow("compare: saved")
            << "compare" << 1 << "6=0 7=00 8=00" << "save;behaviours=0;name=稳定股东" << 0 << QStringList()
            << "6=0 7=00 8=00 3=0" << "1:稳定股东";
        QTest::newRow("compare: ten saved") << "compare" << 1 << "6=0 7=00 8=00" << "" << 10
                                            << QStringList{"E0087:检索标签:10"} << "-" << "";

        // Multi-period comparison (host form 4): no behaviours.
        QTest::newRow("multi: a behaviour preset is ignored; saving needs none")
            << "multi" << 1 << "6=0 7=00 8=00 3=0;2" << "save;name=多期" << 0 << QStringList() << "6=0 7=00 8=00"
            << "1:多期";
        QTest::newRow("multi: group empty") << "multi" << 1 << "6=0 7=00" << "save;name=多期" << 0
                                            << QStringList{"E0079::"} << "-" << "";

        // Institution analysis (host form 2): names become codes.
        QTest::newRow("org: mode 1 with nothing chosen")
            << "org" << 1 << "" << "" << 0 << QStringList() << "1= 2=" << "";
        // The names are joined by '|' in the script and come out as codes joined by ';': 基金 and 保险
        // give 1;3.
        QTest::newRow("org: names to codes, in the order shown")
            << "org" << 1 << "" << "fund=基金|保险;product=股票型基金;ratioMin=5" << 0 << QStringList() << "1=1;3 2=1 4=0;5"
            << "";
        // An empty choice of types is accepted here because nothing is being saved; the same gap
        // is refused once the save box is checked.
        QTest::newRow("org: a name without a code contributes nothing")
            << "org" << 1 << "" << "fund=未知" << 0 << QStringList() << "1= 2=" << "";
        // Record 3 occurs twice in the preset. The expected 3=0;4 shows that the later record
        // replaces the earlier one; merging them would have given 3=0;1;4.
        QTest::newRow("org: presets by code")
            << "org" << 1 << "1=2 2=1 4=1;30 3=1 3=0;4" << "" << 0 << QStringList() << "1=2 2=1 4=1;30 3=0;4" << "";
        QTest::newRow("org: check order: institution type first")
            << "org" << 1 << "" << "save" << 0 << QStringList{"E0080::"} << "-" << "";
        QTest::newRow("org: product type") << "org" << 1 << "1=1" << "save" << 0 << QStringList{"E0081::"} << "-" << "";
        // The name is blank and no behaviour is checked, and the name is reported. The two-period
        // dialog has these two checks the other way round.
        QTest::newRow("org: name before behaviours")
            << "org" << 1 << "1=1 2=1" << "save;name=  " << 0 << QStringList{"E0085::"} << "-" << "";
        QTest::newRow("org: no behaviour") << "org" << 1 << "1=1 2=1" << "save;name=基金" << 0
                                           << QStringList{"E0088::"} << "-" << "";
        QTest::newRow("org: saved") << "org" << 1 << "1=1 2=0" << "save;name=基金;behaviours=1" << 0 << QStringList()
                                    << "1=1 2=0 3=1" << "1:基金";
    }
    void dialogs()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(QString, preset);
        QFETCH(QString, script);
        QFETCH(int, saved);
        QFETCH(QStringList, codes);
        QFETCH(QString, conditions);
        QFETCH(QString, tag);
        const QString host = hostOf(kind);
        // Seeding comes before the dialog is built, so that its limit and name checks find the
        // rows whenever the dialog reads them.
        seedSaved(host, saved);
        // This is the id seedSaved gives to its first row, whose name 检索1 is passed along too, so
        // a mode 2 row edits a search that really exists. Mode 2 rows therefore need at least one
        // saved search.
        const QString editedId = mode == 2 ? host + "2024010100000001" : QString();
        const QList<QCOM_SearchConditionItem *> presetList = parseConditions(preset);
        std::unique_ptr<AdvanceSearchPopFormBase> dialog(makeDialog(kind, mode, presetList, editedId, mode == 2 ? "检索1" : ""));
        // Deleting the preset before the dialog is used would expose a dialog that held on to
        // these pointers.
        qDeleteAll(presetList);

        // Starting from "-" keeps a signal that never came apart from one that carried an empty
        // list.
        QString emitted = "-";
        QStringList tags;
        QString emittedId;
        // Whoever receives the signal owns the records, so the handler copies what the test needs
        // and then deletes them.
        connect(dialog.get(), &AdvanceSearchPopFormBase::searchConditionSignal, this,
                [&](QList<QCOM_SearchConditionItem *> list) {
                    emitted = conditionsText(list);
                    for (const QCOM_SearchConditionItem *c : list)
                        emittedId = c->id;
                    qDeleteAll(list);
                });
        // The id in the signal must already be the dialog's own at the moment of emission, since a
        // host page files its tag under it.
        connect(dialog.get(), &AdvanceSearchPopFormBase::searchTagSignal, this, [&](int m, QString id, QString name) {
            tags << QString("%1:%2").arg(m).arg(name);
            QCOMPARE(id, dialog->searchId());
        });
        QStringList orgTags;
        // The institution dialog announces a saved search through a second signal as well; it has
        // to fire exactly as often as the common one and with the same mode and name.
        if (auto *org = qobject_cast<orgholderanalyzepopformlo_AdvanceSearch *>(dialog.get()))
            connect(org, &orgholderanalyzepopformlo_AdvanceSearch::addSearchTag, this,
                    [&](int m, QString, QString name) { orgTags << QString("%1:%2").arg(m).arg(name); });

        // Counted after seeding and across all stocks and hosts, so a row written to the wrong
        // place would show up as well.
        const int before = fixtures::workText("SELECT COUNT(*) FROM searchBaseInfoTable").toInt();
        int result = -1;
        {
            // The runner takes the place of the modal loop: runDialog hands the dialog to this
            // function and returns its result, so nothing waits for a user. After a refused OK the
            // result is still the initial Rejected. The braces end the runner before the checks
            // start.
            ScopedDialogRunner runner([&](QDialog &d) {
                fill(d, kind, script);
                return d.result();
            });
            result = runDialog(*dialog);
        }
        QStringList shown;
        for (const PromptRequest &m : m_prompts->messages)
            shown << m.code + ":" + m.arg1 + ":" + m.arg2;
        QCOMPARE(shown, codes);
        for (const PromptRequest &m : m_prompts->messages)
            QVERIFY(m.icon == PromptIcon::Critical);
        QCOMPARE(emitted, conditions);
        QCOMPARE(tags.join(','), tag);
        if (kind == "org")
            QCOMPARE(orgTags.join(','), tag);
        QCOMPARE(result, conditions == "-" ? int(QDialog::Rejected) : int(QDialog::Accepted));

        const int after = fixtures::workText("SELECT COUNT(*) FROM searchBaseInfoTable").toInt();
        if (tag.isEmpty()) {
            QCOMPARE(after, before);
            // Conditions that are merely applied carry no id, because no stored search stands
            // behind them; mode 2 is excepted, since its search has one already.
            if (conditions != "-")
                QVERIFY(emittedId.isEmpty() || mode == 2);
        } else {
            // Stored under the dialog's id with the trimmed name and exactly the emitted conditions.
            const QString id = dialog->searchId();
            QCOMPARE(id.left(1), host);
            // A new search adds one row under a fresh id of 18 characters, while an edited one
            // keeps its id and leaves the number of rows alone.
            if (mode == 1) {
                QCOMPARE(id.size(), 18);
                QCOMPARE(after, before + 1);
            } else {
                QCOMPARE(id, editedId);
                QCOMPARE(after, before);
            }
            QCOMPARE(emittedId, id);
            // mid(2) cuts the mode and the colon from the tag, so "1:大户" is compared as 大户,
            // followed by the host code and the stock.
            QCOMPARE(fixtures::workText("SELECT name || '|' || searchBelonged || '|' || stockCode FROM searchBaseInfoTable "
                                        "WHERE id = ?",
                                        {id}),
                     tag.mid(2) + "|" + host + "|" + kStock);
            dbAdvanceSearch db;
            // Reading back through dbAdvanceSearch proves that the conditions were stored with the
            // same values and in the same order as emitted. The returned records belong to the
            // caller.
            const QList<QCOM_SearchConditionItem *> stored = db.getSearchConditionList(id);
            QCOMPARE(conditionsText(stored), conditions);
            qDeleteAll(stored);
        }
    }

    // A failed save is reported, stores nothing, emits nothing, and the dialog stays open; a
    // full disk is named as the cause.
    void saveFails_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("a statement refused") << false;
        QTest::newRow("disk full") << true;
    }
    void saveFails()
    {
        QFETCH(bool, diskFull);
        // The trigger blocks only the base table. The empty condition table checked below thus
        // shows that a save cannot leave conditions behind without their search.
        if (!diskFull)
            QVERIFY(fixtures::workRun("CREATE TRIGGER refuse BEFORE INSERT ON searchBaseInfoTable "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        std::unique_ptr<fixtures::DatabaseFault> fault;
        // The fault covers both tables a save writes to. It sits in a pointer so that it exists
        // only in the disk-full row and can be lifted before the tables are read again.
        if (diskFull)
            fault = std::make_unique<fixtures::DatabaseFault>(dbfailure::Kind::DiskFull,
                                                              QStringList{"searchBaseInfoTable", "searchConditionTable"});
        QVERIFY(!fault || fault->ready());
        const QList<QCOM_SearchConditionItem *> preset = parseConditions("7=00 9=000000");
        holderSearchFormLO_AdvanceSearchPopForm dialog(1, {{"00", "全部"}}, {{"000000", "全部"}}, preset, QString(), QString());
        qDeleteAll(preset);
        // The trailing underscore is needed because Qt defines "signals" as a macro.
        int signals_ = 0;
        connect(&dialog, &AdvanceSearchPopFormBase::searchConditionSignal, this,
                [&](QList<QCOM_SearchConditionItem *> list) { ++signals_; qDeleteAll(list); });
        connect(&dialog, &AdvanceSearchPopFormBase::searchTagSignal, this, [&] { ++signals_; });
        ScopedDialogRunner runner([&](QDialog &d) {
            fill(d, "holder", "save;name=大户");
            return d.result();
        });
        QCOMPARE(runDialog(dialog), int(QDialog::Rejected));
        QCOMPARE(m_prompts->codes(), QStringList{diskFull ? "I0067" : "I0038"});
        QCOMPARE(m_prompts->messages.at(0).arg1, QString("保存"));
        // A full disk is explained in two lines: the catalogue message for 保存, then the text
        // describing the cause.
        if (fault)
            QCOMPARE(m_prompts->messages.at(0).text, getMessageText("I0067", "保存") + QLatin1Char('\n') + fault->userText());
        // Lifted here so that the count below reads the database without the fault.
        fault.reset();
        QCOMPARE(signals_, 0);
        QCOMPARE(fixtures::workText("SELECT COUNT(*) FROM searchConditionTable"), QString("0"));
        // The typed name must survive the failure, so that the user can try again without entering
        // it a second time.
        QCOMPARE(dialog.findChild<QLineEdit *>("lEditSearchName")->text(), QString("大户"));
    }

    void nameBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::newRow("holder, mode 1") << "holder" << 1;
        QTest::newRow("holder, mode 2") << "holder" << 2;
        QTest::newRow("institution, mode 1") << "org" << 1;
        QTest::newRow("institution, mode 2") << "org" << 2;
    }
    // The name box follows the save box; in mode 2 the save box is checked and fixed.
    void nameBox()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        // The old name is passed in both modes on purpose: mode 1 has to ignore it and open with
        // an empty box.
        std::unique_ptr<AdvanceSearchPopFormBase> dialog(makeDialog(kind, mode, {}, mode == 2 ? "x" : "", "旧名"));
        auto *save = dialog->findChild<QCheckBox *>("cbxSaveSearch");
        auto *name = dialog->findChild<QLineEdit *>(widgetName(kind, "name"));
        // The institution dialog locks its name box by making it read-only, the others by
        // disabling it. The difference also shows in the Tab order, since a read-only box can
        // still take the focus.
        auto editable = [&] { return kind == "org" ? !name->isReadOnly() : name->isEnabled(); };
        QCOMPARE(save->isChecked(), mode == 2);
        QCOMPARE(save->isEnabled(), mode == 1);
        QCOMPARE(editable(), mode == 2);
        QCOMPARE(name->text(), QString(mode == 2 ? "旧名" : ""));
        QCOMPARE(name->maxLength(), 20);
        QCOMPARE(name->placeholderText(), QString("请输入不多于20个字的检索名"));
        if (mode == 1) {
            // Checking the save box opens the name box; unchecking it must close the box and also
            // discard the text, so that no stale name remains.
            save->click();
            QVERIFY(editable());
            name->setText("abc");
            save->click();
            QVERIFY(!editable());
            QVERIFY(name->text().isEmpty());
        }
    }

    // The keyboard: the dialog opens with its first field focused, and Tab walks the fields as
    // they stand from top to bottom (a row from left to right; the label buttons and the behaviour
    // boxes included), then the save box, OK, Cancel and the close button, and round again. Space
    // checks the save box, and the name box it opens comes next after it.
    void keyboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("tabs"); // the focused widgets from the first, label buttons by caption
        const QStringList behaviours{"cbxStable", "cbxIn", "cbxOut", "cbxAdd", "cbxMinus"};
        const QStringList ranges{"lEditShareholdingRatioMin", "lEditShareholdingRatioMax", "lEditShareholdingCountMin",
                                 "lEditShareholdingCountMax"};
        // The name box is absent here because it is disabled while the save box is unchecked, and
        // Tab passes over disabled widgets.
        const QStringList end{"cbxSaveSearch", "tBtnOk", "tBtnCancel", "tBtnClose"};
        // The three captions are the labels that init() stores, in code order; changing them there
        // means changing them here.
        QTest::newRow("holder search") << "holder"
                                       << QStringList{"ccbxHolderType", "ccbxHolderRegion"} + ranges
                                              + QStringList{"稳定", "大户", "活跃"} + end;
        QTest::newRow("two-period comparison") << "compare"
                                               << QStringList{"cbxRange", "ccbxHolderType", "ccbxHolderGroup"} + ranges
                                                      + behaviours + end;
        QTest::newRow("multi-period comparison") << "multi"
                                                 << QStringList{"cbxRange", "ccbxHolderType", "ccbxHolderGroup"} + ranges
                                                        + end;
        QTest::newRow("institution analysis")
            << "org"
            << QStringList{"cbxFundType", "cbxProductType", "txtRatioMin", "txtRatioMax", "txtNumberMin", "txtNumberMax"}
                   + behaviours
                   // Its name box is read-only, not disabled, until the save box is checked.
                   + QStringList{"cbxSaveSearch", "txtSearchName", "tBtnCommit", "tBtnCancel", "tBtnClose"};
    }
    void keyboard()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, tabs);
        std::unique_ptr<AdvanceSearchPopFormBase> dialog(makeDialog(kind, 1, {}, QString(), QString()));
        dialog->show();
        // Focus and key handling need an active window, so this test shows the dialog itself
        // instead of going through runDialog.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        const auto focused = [&dialog]() -> QString {
            QWidget *w = QApplication::focusWidget();
            // Label buttons are told apart by caption, other widgets by object name.
            if (auto *label = qobject_cast<LumoAdvanceSearchLabelButton *>(w))
                return label->text();
            // A box's own line edit stands for the box.
            while (w && w != dialog.get() && (w->objectName().isEmpty() || !w->parentWidget()
                                              || qobject_cast<QComboBox *>(w->parentWidget())))
                w = w->parentWidget();
            return w ? w->objectName() : QString();
        };
        QStringList walked{focused()};
        // As many Tabs as there are fields lead back to the start. The holder dialog has 13
        // fields, so 13 Tabs give 14 entries, the first and last being ccbxHolderType.
        for (int k = 0; k < tabs.size(); ++k) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
            walked << focused();
        }
        QCOMPARE(walked, tabs + QStringList{tabs.first()});
        // Space on the save box opens the name box, which Tab reaches next.
        const int save = tabs.indexOf("cbxSaveSearch");
        // The walk has ended on the first field, so the index of the save box is also the number
        // of Tabs needed to reach it.
        for (int k = 0; k < save; ++k)
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
        QCOMPARE(focused(), QString("cbxSaveSearch"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Space);
        QVERIFY(dialog->findChild<QCheckBox *>("cbxSaveSearch")->isChecked());
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
        QCOMPARE(focused(), widgetName(kind, "name"));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
        QCOMPARE(focused(), widgetName(kind, "ok"));
    }

    // Labels are offered three to a row, in code order, and a preset checks them by code.
    void labelButtons()
    {
        // XX matches no label and must be passed over without disturbing the check on LB.
        const QList<QCOM_SearchConditionItem *> preset = parseConditions("7=00 9=000000 13=LB;XX");
        holderSearchFormLO_AdvanceSearchPopForm dialog(1, {{"00", "全部"}}, {{"000000", "全部"}}, preset, QString(), QString());
        qDeleteAll(preset);
        QStringList seen;
        // A star marks a checked button, so one comparison covers captions, order and state.
        for (const LumoAdvanceSearchLabelButton *b : dialog.labelButtons())
            seen << b->text() + (b->isChecked() ? "*" : "");
        QCOMPARE(seen, (QStringList{"稳定", "大户", "活跃*"}));
        QCOMPARE(dialog.labelButtons().first()->objectName(), QString("searchLabel"));
        QVERIFY(dialog.labelButtons().first()->isCheckable());
    }

    // Labels with longer names: every button stays inside the label area (three share a row),
    // its caption fits the button, elided when it must be, the whole name its tool tip.
    void labelButtonsStayInside()
    {
        // Together with the three labels from init() these make seven. LF has the highest code,
        // which puts the longest name on the last button.
        QVERIFY(fixtures::workRun("INSERT INTO holderLabelMT (labelCode, labelName, labelFixFlg) VALUES "
                                  "('LC', '现期持有', 0), ('LD', '长期股东', 0), ('LE', '中期股东', 0), "
                                  "('LF', '最长持股周期波动次数多的股东', 0)"));
        holderSearchFormLO_AdvanceSearchPopForm dialog(1, {{"00", "全部"}}, {{"000000", "全部"}}, {}, QString(), QString());
        dialog.show();
        // Widths mean something only after the layout has been applied, hence the wait for the
        // window to appear.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *area = dialog.findChild<QScrollArea *>("labelScrollArea");
        QCOMPARE(dialog.labelButtons().size(), 7);
        const int third = dialog.labelButtons().first()->width();
        // The buttons have to use the width available, less an allowance of 8 pixels: a viewport
        // 308 pixels wide demands at least 100 per button.
        QVERIFY(third >= (area->viewport()->width() - 8) / 3);
        for (const LumoAdvanceSearchLabelButton *b : dialog.labelButtons()) {
            LUMO_VERIFY_LAYOUT(testutil::insideFrame(b, area->viewport(), 0));
            QVERIFY2(qAbs(b->width() - third) <= 2, qPrintable(QString::number(b->width()) + " " + QString::number(third)));
            // text() is the caption as drawn, already shortened where necessary, so it must fit
            // with 4 pixels to spare. The full name is found only in the tool tip.
            QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) <= b->width() - 4);
        }
        const LumoAdvanceSearchLabelButton *longest = dialog.labelButtons().last();
        QCOMPARE(longest->toolTip(), QString("最长持股周期波动次数多的股东"));
        QVERIFY(longest->text().endsWith(QChar(0x2026)));
    }

    // The tag row a host page delegates to: tags in id order after the caption, the caption
    // hidden without tags, a click and "编辑" read the saved conditions, "删除" removes the
    // search, and saved searches are added, renamed in place or removed.
    void tagRow()
    {
        QWidget page;
        auto *row = new QHBoxLayout(&page);
        auto *caption = new QLabel("常用检索：", &page);
        row->addWidget(caption);
        // isVisible() is true only when the parents are shown as well, so without this the checks
        // on the caption could not succeed.
        page.show();
        dbAdvanceSearch db;
        // The search with the higher id is saved first, so a row that listed tags in the order of
        // saving would show 后建 before 先建 and fail.
        QList<QCOM_SearchConditionItem *> conditions{new QCOM_SearchConditionItem("120240101000000002", "6", "10"),
                                                     new QCOM_SearchConditionItem("120240101000000002", "3", "1;4")};
        QVERIFY(db.saveSearchConditionList("120240101000000002", "后建", "1", kStock, conditions));
        qDeleteAll(conditions);
        conditions = {new QCOM_SearchConditionItem("120240101000000001", "6", "0")};
        QVERIFY(db.saveSearchConditionList("120240101000000001", "先建", "1", kStock, conditions));
        qDeleteAll(conditions);
        // The row works on a layout and a caption that stay with the page. Tags are read from the
        // database first and turned into buttons in a second step.
        SearchTagRow tags(row, caption, SEARCH_BELONGED_TWO_PERIOD);
        tags.loadSearchTags();
        tags.showSearchTags();
        QStringList names;
        // Names are read from the tool tips rather than the captions.
        for (LumoTagButton *b : tags.buttons())
            names << b->toolTip();
        QCOMPARE(names, (QStringList{"先建", "后建"}));
        QVERIFY(caption->isVisible());
        QCOMPARE(row->count(), 4); // caption, two tags, stretch
        QVERIFY(tags.buttons().at(0)->isCheckable());
        QCOMPARE(tags.buttons().at(0)->menu()->objectName(), QString("menuButton"));

        QStringList triggered;
        // A plain click reports an empty action, so the text ends in a bare colon; a menu entry
        // would report its caption. The row only announces the event, and the host passes it back
        // to handleTagEvent to have it carried out.
        connect(&tags, &SearchTagRow::tagTriggered, this,
                [&](LumoTagButton *b, const QString &action) { triggered << b->toolTip() + ":" + action; });
        tags.buttons().at(1)->click();
        QCOMPARE(triggered, QStringList{"后建:"});
        // An empty action means apply. The conditions in the returned Action belong to the caller,
        // which is why they are deleted after the comparison.
        SearchTagRow::Action click = tags.handleTagEvent(tags.buttons().at(1), QString());
        QCOMPARE(click.kind, SearchTagRow::Action::Apply);
        QCOMPARE(conditionsText(click.conditions), QString("6=10 3=1;4"));
        qDeleteAll(click.conditions);
        SearchTagRow::Action edit = tags.handleTagEvent(tags.buttons().at(0), "编辑");
        QCOMPARE(edit.kind, SearchTagRow::Action::Edit);
        QCOMPARE(edit.id + ":" + edit.name, QString("120240101000000001:先建"));
        QCOMPARE(conditionsText(edit.conditions), QString("6=0"));
        qDeleteAll(edit.conditions);
        // An unknown caption must lead to nothing, so a host can pass on whatever it receives.
        QCOMPARE(tags.handleTagEvent(tags.buttons().at(0), "其他").kind, SearchTagRow::Action::None);

        // The first argument is the mode of the saved search: 2 renames the tag with that id, 1
        // adds one, and 0 further down removes it. A renamed tag keeps its place because its id
        // stays the same.
        tags.applySavedSearch(2, "120240101000000001", "改名");
        tags.applySavedSearch(1, "120240101000000003", "新建");
        names.clear();
        for (LumoTagButton *b : tags.buttons())
            names << b->toolTip();
        QCOMPARE(names, (QStringList{"改名", "后建", "新建"}));
        QCOMPARE(row->count(), 5);

        // Deleting has to reach both sides: the tag leaves the row, and the conditions disappear
        // from the database.
        SearchTagRow::Action removed = tags.handleTagEvent(tags.buttons().at(1), "删除");
        QCOMPARE(removed.kind, SearchTagRow::Action::Deleted);
        QCOMPARE(tags.tags().keys(), (QStringList{"120240101000000001", "120240101000000003"}));
        QVERIFY(db.getSearchConditionList("120240101000000002").isEmpty());
        tags.applySavedSearch(0, "120240101000000001", QString());
        tags.applySavedSearch(0, "120240101000000003", QString());
        QVERIFY(tags.buttons().isEmpty());
        // With the last tag gone the caption is hidden but stays in the layout together with the
        // stretch, so the count ends at 2.
        QVERIFY(!caption->isVisible());
        QCOMPARE(row->count(), 2); // caption and stretch
    }

    void conditionTexts_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << "5" << "20" << "0;5;1;20";
        QTest::newRow("minimum") << "5" << "" << "0;5";
        QTest::newRow("maximum") << "" << "1000" << "1;1000";
        // With neither bound given the text is empty rather than "0;;1;", and an empty text must
        // split into two empty bounds again.
        QTest::newRow("none") << "" << "" << "";
    }
    void conditionTexts()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, text);
        QCOMPARE(AdvanceSearchPopFormBase::rangeConditionText(min, max), text);
        // The same row is read backwards: the text has to yield the bounds it was made from, so a
        // missing bound must come back empty. "1;1000" gives an empty minimum and a maximum of
        // 1000.
        QString a, b;
        AdvanceSearchPopFormBase::splitRangeCondition(text, &a, &b);
        QCOMPARE(a, min);
        QCOMPARE(b, max);
    }
};

// The test class is declared in this source file, so its moc output is included after it; without
// that include the Q_OBJECT class would not link.
LUMO_TEST_MAIN(TestSearchDialogs)
#include "tst_search_dialogs.moc"
