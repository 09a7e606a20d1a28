/*
 * Gives each source file that includes it its own copies of the program's fixed texts, and
 * declares two database handles that exist once and are defined in constants.cpp. Most of the text
 * is Qt style sheets, joined at start-up from literal pieces and the font constants, so a changed
 * font reaches the sheets built from them. buttonSheet supplies the selectors for the shared
 * button looks; the other sheets spell out their own selectors or, as for labels and cells, are
 * bare declarations without one. Initialisation runs from top to bottom, so a constant must stand
 * below whatever it is built from.
 */
#pragma once
// Named read-only texts shared by the whole program: log tags, codes, paths, file names,
// service paths and styles. Compare codes, build paths and style widgets only through
// these names, never through a second copy of the literal.
//
// Every constant has internal linkage (one copy per source file), so no question of
// construction order arises between source files. Inside this header the font constants
// come first: every style sheet below is composed from them.
#include <QSqlDatabase>
#include <QString>

// Process-wide connections "work" (the company database) and "template" (the reference
// database shipped with the program). Set by start-up; the login opens "work".
extern QSqlDatabase g_workDb;
// Both handles are default-constructed, and so invalid, until they are assigned; a query through
// one before that fails. QSqlDatabase is a handle, so copying it opens no second connection. Qt
// ties a connection to the thread that opened it, so a worker thread cannot simply use these two.
extern QSqlDatabase g_templateDb;

// ---------------------------------------------------------------- log tags
static const QString LOG_TAG_START = QStringLiteral("START");
// The tags form three triples of start, process and end: plain, with EXCEL_ in front and with
// WORD_ in front. The plain texts are contained in the prefixed ones, so a search for "START" by
// substring also finds "EXCEL_START" and "WORD_START"; only an exact comparison tells them apart.
static const QString LOG_TAG_PROCESS = QStringLiteral("PROCESS");
static const QString LOG_TAG_END = QStringLiteral("END");
static const QString LOG_TAG_EXCEL_START = QStringLiteral("EXCEL_START");
static const QString LOG_TAG_EXCEL_PROCESS = QStringLiteral("EXCEL_PROCESS");
static const QString LOG_TAG_EXCEL_END = QStringLiteral("EXCEL_END");
static const QString LOG_TAG_WORD_START = QStringLiteral("WORD_START");
static const QString LOG_TAG_WORD_PROCESS = QStringLiteral("WORD_PROCESS");
static const QString LOG_TAG_WORD_END = QStringLiteral("WORD_END");

// ---------------------------------------------------------------- saved-search owners
// searchBaseInfoTable.searchBelonged: the page a saved search belongs to.
static const QString SEARCH_BELONGED_TWO_PERIOD = QStringLiteral("1");
// These values are stored with the saved searches, which makes them a data format: renumbering
// them would hand existing searches to another page.
static const QString SEARCH_BELONGED_INSTITUTION = QStringLiteral("2");
static const QString SEARCH_BELONGED_HOLDER_SEARCH = QStringLiteral("3");
static const QString SEARCH_BELONGED_MULTI_PERIOD = QStringLiteral("4");

// ---------------------------------------------------------------- condition codes
// searchConditionTable.distinguish; 1, 2, 6, 11 and 12 are also commonCodeTable classify codes.
static const QString CONDITION_CODE_1 = QStringLiteral("1");
// The codes are texts, not numbers. Sorted as texts, "10" to "13" come before "2", so a numeric
// order needs a conversion first.
static const QString CONDITION_CODE_2 = QStringLiteral("2");
static const QString CONDITION_CODE_3 = QStringLiteral("3");
static const QString CONDITION_CODE_4 = QStringLiteral("4");
static const QString CONDITION_CODE_5 = QStringLiteral("5");
static const QString CONDITION_CODE_6 = QStringLiteral("6");
static const QString CONDITION_CODE_7 = QStringLiteral("7");
static const QString CONDITION_CODE_8 = QStringLiteral("8");
static const QString CONDITION_CODE_9 = QStringLiteral("9");
static const QString CONDITION_CODE_10 = QStringLiteral("10");
static const QString CONDITION_CODE_11 = QStringLiteral("11");
static const QString CONDITION_CODE_12 = QStringLiteral("12");
static const QString CONDITION_CODE_13 = QStringLiteral("13");
// The text "0" recurs below as a default, as the unchanged holding, as the key of a lower bound
// and as a share structure. A stored value therefore means something only together with the
// condition or column it belongs to.
static const QString CONDITION1_DEFAULT = QStringLiteral("0");
static const QString CONDITION2_DEFAULT = QStringLiteral("0");
// Holding change between two compared periods (condition 3).
static const QString HOLDING_CHANGE_UNCHANGED = QStringLiteral("0");
// These codes are numbered differently from BehaviourRows::kind in common/TwoPeriodExport.h. There
// "1" is increased, "2" decreased, "3" new and "4" exited; here "1" is new, "2" exited, "3"
// increased and "4" decreased. Only "0" agrees. A value passed from one side to the other must be
// mapped by swapping "1" with "3" and "2" with "4"; copied as it stands, a new holder would turn
// into an increased one.
static const QString HOLDING_CHANGE_NEW = QStringLiteral("1");
static const QString HOLDING_CHANGE_EXITED = QStringLiteral("2");
static const QString HOLDING_CHANGE_INCREASED = QStringLiteral("3");
static const QString HOLDING_CHANGE_DECREASED = QStringLiteral("4");
// Range conditions: key "0" precedes the lower bound, key "1" the upper bound.
static const QString CONDITION4_KEY_LOW = QStringLiteral("0");
// Conditions 4 and 5 use the same two keys under separate names, so a key alone does not tell
// which condition its bound belongs to.
static const QString CONDITION4_KEY_HIGH = QStringLiteral("1");
static const QString CONDITION5_KEY_LOW = QStringLiteral("0");
static const QString CONDITION5_KEY_HIGH = QStringLiteral("1");
static const QString CONDITION6_DEFAULT = QStringLiteral("0");
// The codes for "all" differ in width: "00" here and for holder groups, "000000" for regions. They
// are compared as whole texts, so "0" matches neither of them, and turning them into numbers would
// make them all 0 and lose the difference.
static const QString CONDITION7_ALL = QStringLiteral("00");
static const QString HOLDER_GROUP_ALL = QStringLiteral("00");   // item text "全部"
// "00" and "99" share one value range with the ids of real holder groups. A real group given one
// of these ids could not be told from the special entries.
static const QString HOLDER_GROUP_NONE = QStringLiteral("99");  // item text "未分组股东"
static const QString REGION_CODE_ALL = QStringLiteral("000000");

// ---------------------------------------------------------------- share structure
static const QString SHARE_STRUCTURE_A = QStringLiteral("0");
static const QString SHARE_STRUCTURE_B = QStringLiteral("1");
// A code of its own, not a combination of flags: "0" and "1" do not add up to "2". A test meant to
// include the A side has to accept both "0" and "2", one for the B side both "1" and "2".
static const QString SHARE_STRUCTURE_AB = QStringLiteral("2");

// ---------------------------------------------------------------- register file library entries
static const QString FILE_ENTRY_FOLDER = QStringLiteral("0");
static const QString FILE_ENTRY_FILE = QStringLiteral("1");

// ---------------------------------------------------------------- dates
// Registers dated after this day have the newer Excel layout; compare as "yyyy-MM-dd" texts.
static const QString REGISTER_LAYOUT_CHANGE_DATE = QStringLiteral("2018-07-02");

// ---------------------------------------------------------------- fonts (before every style sheet)
static const QString FONT_FAMILY = QStringLiteral("微软雅黑");
// The sizes carry their unit because the sheets paste them straight after "font-size:", where Qt
// expects px or pt. They hold no semicolon; the next literal brings it. For example "font-size:" +
// "14px" + ";font-Family:'" + the family + "';" yields two complete declarations. A semicolon
// added here would end up doubled in the sheets.
static const QString FONT_SIZE_LARGE = QStringLiteral("20px");
// The size of most sheets below. Being in pixels, it does not follow the font size set for the
// desktop, and the fixed header and button heights in the sheets rely on text of about this
// height.
static const QString FONT_SIZE_NORMAL = QStringLiteral("14px");
static const QString FONT_SIZE_SMALL = QStringLiteral("12px");

// ---------------------------------------------------------------- database files and folders
static const QString DB_FILE_NAME = QStringLiteral("LumoHolderAnalyzeTools.db");
// DB_FILE_NAME is written out rather than built from this and the suffix. Base name, "." and
// suffix must keep giving exactly that text, so a rename touches both constants.
static const QString DB_BASE_NAME = QStringLiteral("LumoHolderAnalyzeTools");
static const QString DB_SUFFIX = QStringLiteral("db");
static const QString TEMPLATE_DB_FOLDER = QStringLiteral("/dat/bak/");
// Key of fileUrlTable under which the folder of the last register import is remembered.
static const QString FILE_URL_IMPORT_KEY = QStringLiteral("importDbfOrZipUrl");
// The leading "/" expects a base folder in front that does not end in one. The path contains a
// space, so it needs quotes wherever it is handed to a command line.
static const QString SETTINGS_FILE_PATH = QStringLiteral("/LumoAnalyze Files/Setting/LumoAnalyze.cfg");
// Working folder of the Word reports: a private folder of this run, created on first use and
// removed when the process ends (ends with "/"). See getTempFolderPath in Paths.h.
QString getTempFolderPath();
// A macro, so each use calls getTempFolderPath at that moment and merely including this header
// does nothing. A static constant in its place would make the call before main in each including
// source file, and the folder would be created even in runs that never need it. The path ends with
// "/", so a file name is appended directly.
#define TEMP_FOLDER (getTempFolderPath())

// ---------------------------------------------------------------- Word templates and chart pages
static const QString WEB_ECHARTS_MIN_JS = QStringLiteral("echarts.min.js");
// The scripts and pages are bare file names; whoever uses one puts the folder in front.
static const QString WEB_JSON2_JS = QStringLiteral("json2.js");
static const QString WEB_CHINA_JS = QStringLiteral("china.js");
static const QString WEB_ECHARTS_JS = QStringLiteral("echarts.js");
// By its name the 2.x line of the chart library, whose interface differs from that of later major
// versions. A page written for it cannot be assumed to run with one of the other scripts.
static const QString WEB_ECHARTS2_JS = QStringLiteral("echarts-2.x.js");
static const QString WEB_HOLDING_LINE_POP_PAGE = QStringLiteral("holdingLinePop.html");
static const QString WEB_LINE_PAGE = QStringLiteral("line.html");
static const QString WEB_PIE_PAGE = QStringLiteral("pie.html");
static const QString WEB_MAP_PAGE = QStringLiteral("map.html");
static const QString WEB_FORCE_PAGE = QStringLiteral("force.html");
static const QString WEB_PRODUCT_POP_PAGE = QStringLiteral("productPop.html");
static const QString WEB_TREE_PAGE = QStringLiteral("tree.html");

// ---------------------------------------------------------------- service request paths
static const QString API_ANALYZE_LOGIN = QStringLiteral("/api/analyzeLogin");
// The paths start with "/" and hold neither host nor query, so the server address in front must
// not end in "/".
static const QString API_LOGIN_BY_TYPE = QStringLiteral("/api/user/loginByType");
static const QString API_GET_VERIFY_CODE = QStringLiteral("/api/user/getVerifyCode");
// The prefixes are not uniform: this path starts with "/api/analyze/", while API_GET_ORG_INFO and
// its neighbours start with "/analyze/" directly. A common prefix therefore cannot be put in front
// of all of them in one place; each constant holds the complete path.
static const QString API_GET_COMPANY_INFO = QStringLiteral("/api/analyze/getCompanyInfo");
static const QString API_GET_MANAGER_INFO = QStringLiteral("/api/analyze/getManagerInfo");
static const QString API_SEND_SMS = QStringLiteral("/api/analyze/sendSMS");
static const QString API_REFRESH_TOKEN = QStringLiteral("/api/refreshToken");
static const QString API_ADD_INVESTOR_DIRECTORY = QStringLiteral("/api/investor_relations/addInvestorDirectory");
// The one path under "/application", outside both the "/api" and the "/analyze" groups.
static const QString API_COMPANY_APPLICATION = QStringLiteral("/application/portCloudApplicationForAnalyze");
static const QString API_GET_LAST_VERSION = QStringLiteral("/analyze/getLastVersion");
static const QString API_SAVE_ANALYZE_LOG = QStringLiteral("/analyze/saveAnalyzeLog");
static const QString API_GET_STOCK_PRICE_INFO = QStringLiteral("/analyze/getStockPriceInfo");
static const QString API_GET_FUND_PRODUCT_LIST = QStringLiteral("/analyze/getFundProductList");
static const QString API_GET_SHARES_CHANGE = QStringLiteral("/analyze/getSharesChange");
static const QString API_GET_TRAD_MT_MARGIN_DATA = QStringLiteral("/analyze/getTradMtMarginData");
static const QString API_GET_ORG_INFO = QStringLiteral("/analyze/getOrgInfo");
static const QString API_GET_INSTITUTION_RELATION_INFO = QStringLiteral("/analyze/getInstitutionRelationInfo");
static const QString API_GET_PRODUCT_INFO = QStringLiteral("/analyze/getProductInfo");
static const QString API_GET_HOLDER_RELATION_INFO = QStringLiteral("/analyze/getHolderRelationInfo");
static const QString API_GET_COMPANY_AB_SHARE_INFO = QStringLiteral("/analyze/getCompanyABShareInfo");
static const QString API_GET_FUND_BASE_INFO = QStringLiteral("/analyze/getFundBaseInfo");
static const QString API_GET_FUND_HOLD_INDUSTRY_COMPANY_LIST = QStringLiteral("/analyze/getFundHoldIndustryCompanyList");
static const QString API_GET_FUND_HOLD_ALL_COMPANY_LIST = QStringLiteral("/analyze/getFundHoldAllCompanyList");
static const QString API_GET_FUND_HOLD_INDUSTRY_ALL_LOCATION_INFO = QStringLiteral("/analyze/getFundHoldIndustryAllLocationInfo");
static const QString API_GET_FUND_HOLDING_SHARE_CHANGE_INFO = QStringLiteral("/analyze/getFundHoldingshareChangeInfo");
// Several paths for fund organisations are the fund's path with "Org" inserted:
// getFundHoldAllCompanyList becomes getFundOrgHoldAllCompanyList. That is no rule to build paths
// by. The fund path ends in IndustryAllLocationInfo where the organisation's ends in
// IndustryAllocationInfo, so each must be taken from its own constant.
static const QString API_GET_FUND_ORG_BASE_INFO = QStringLiteral("/analyze/getFundOrgBaseInfo");
static const QString API_GET_FUND_ORG_HOLD_INDUSTRY_COMPANY_LIST = QStringLiteral("/analyze/getFundOrgHoldIndustryCompanyList");
static const QString API_GET_FUND_ORG_HOLD_ALL_COMPANY_LIST = QStringLiteral("/analyze/getFundOrgHoldAllCompanyList");
static const QString API_GET_FUND_ORG_HOLD_INDUSTRY_ALLOCATION_INFO = QStringLiteral("/analyze/getFundOrgHoldIndustryAllocationInfo");
static const QString API_GET_FUND_ORG_HOLDING_SHARE_CHANGE_INFO = QStringLiteral("/analyze/getFundOrgHoldingshareChangeInfo");
static const QString API_GET_FUND_ORG_HOLDING_EMPHASIS_INFOS = QStringLiteral("/analyze/getFundOrgHoldingEmphasisInfos");
static const QString API_GET_FUND_HOLDING_EMPHASIS_INFOS = QStringLiteral("/analyze/getFundHoldingEmphasisInfos");

// ---------------------------------------------------------------- fixed texts
static const QString REGION_NAME_OTHER = QStringLiteral("其它");
// The Chinese literals are turned into UTF-16 at compile time, so the compiler must read this
// header in the encoding it is saved in. Otherwise the texts come out garbled without an error,
// and comparisons with stored names fail.
static const QString REGION_NAME_OVERSEAS = QStringLiteral("境外");
static const QString NOTE_BASE_CHANGED_INDENTED = QStringLiteral("   因对比期间出现送股或转增股本导致计算口径不同，以本期为基准");
// The same sentence as the note above, led by "※" instead of three spaces. A change of wording has
// to be made in both.
static const QString NOTE_BASE_CHANGED_MARKED = QStringLiteral("※因对比期间出现送股或转增股本导致计算口径不同，以本期为基准");
static const QString MAKER_LEGAL_NAME = QStringLiteral("Corvane");
static const QString INVESTOR_UPLOAD_NOTICE = QStringLiteral("特此声明：添加的投资者信息，仅在Lumo相关产品中可见，不会外泄。");

// ---------------------------------------------------------------- style sheets
// Palette: text rgb(85,85,85); accent rgb(16,142,233), hover rgb(14,132,217); grey panels
// rgb(247,247,247); selected rows rgb(236,247,253); scroll handles rgb(197,209,252);
// input in error rgb(255,128,128). Images come from ":/images/".

// Message and question boxes.
static const QString QSS_DIALOG =
    QStringLiteral("QDialog{font-size:") + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QPushButton{color:rgb(85,85,85);border:1px solid rgb(231,231,235); background-color:rgb(255,255,255);"
                     "border-radius:5px;height:28px;min-width:80px;padding:0px 12px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QPushButton::hover{border:1px solid rgb(16,142,233);background-color:rgb(255, 255, 255);"
                     "border-radius:5px;color:rgb(16,142,233);}QPushButton::pressed{border:1px solid rgb(160,173,181);"
                     "background-color:rgb(183,183,183); border-radius:5px;}");

// Table headers.
static const QString QSS_HEADER_32 =
    QStringLiteral("QHeaderView::section{color:rgb(85,85,85);background-color:rgb(247,247,247);height:32px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';border:1px solid rgb(233,233,233);}QHeaderView{border:0px;}QHeaderView::up-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}QHeaderView::down-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}");
// Differs from QSS_HEADER_32 only in the height. It goes together with QSS_VSCROLL_HEADER_37,
// whose top margin is the same 37 pixels; change one and the other must follow.
static const QString QSS_HEADER_37 =
    QStringLiteral("QHeaderView::section{color:rgb(85,85,85);background-color:rgb(247,247,247);height:37px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';border:1px solid rgb(233,233,233);}QHeaderView{border:0px;}QHeaderView::up-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}QHeaderView::down-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}");
// The 37-pixel header with bold captions. The height is the same, so the two can be exchanged
// without shifting the rows or the scroll bar.
static const QString QSS_HEADER_37_BOLD =
    QStringLiteral("QHeaderView::section{color:rgb(85,85,85);background-color:rgb(247,247,247);height:37px;font-weight:bold;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';border:1px solid rgb(233,233,233);}QHeaderView{border:0px;}QHeaderView::up-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}QHeaderView::down-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}");
// No scroll-bar sheet below has a matching 40-pixel top margin. Under this header, the 37-pixel
// one would begin 3 pixels above the header's lower edge.
static const QString QSS_HEADER_40_BOLD =
    QStringLiteral("QHeaderView::section{color:rgb(85,85,85);background-color:rgb(247,247,247);height:40px;font-weight:bold;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';border:1px solid rgb(233,233,233);}QHeaderView{border:0px;}QHeaderView::up-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}QHeaderView::down-arrow{width:13px; "
                     "height:11px; padding-right:5px; subcontrol-position: center right;}");

// Tables.
static const QString QSS_TABLE_WIDGET =
    QStringLiteral("QTableWidget{selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
    + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';color:rgb(85,85,85);border:0px;}");
// A type selector also matches subclasses. QTableWidget derives from QTableView, so this sheet
// works on both, while QSS_TABLE_WIDGET has no effect on a plain QTableView. This one also sets
// the colour of the grid lines, which the widget sheet leaves to the platform.
static const QString QSS_TABLE_VIEW =
    QStringLiteral("QTableView{selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';color:rgb(85,85,85);border:0px;gridline-color:rgb(233,233,233);}");
// Sets no selection colours, so selected cells show the platform's highlight. Where the selection
// should look like that of the main table, QSS_FROZEN_VIEW_SELECT is the one to use.
static const QString QSS_FROZEN_VIEW_PLAIN =
    QStringLiteral("QTableView{border:none;background-color:rgb(255,255,255);color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';gridline-color:rgb(233,233,233);}");
// The plain sheet plus the selection colours of QSS_TABLE_VIEW. With the same colours on two views
// laid side by side, a selected row looks like one unbroken row.
static const QString QSS_FROZEN_VIEW_SELECT =
    QStringLiteral("QTableView{border:none;background-color:rgb(255,255,255);color:rgb(85,85,85);"
                   "selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';gridline-color:rgb(233,233,233);}");
// The order of the two border declarations matters: "border:none" clears all four sides, then
// "border-right" puts back the 3-pixel accent line. Within a rule the later declaration wins, so
// the reverse order would remove the line.
static const QString QSS_FROZEN_VIEW_GREY =
    QStringLiteral("QTableView{border:none;border-right:3px solid rgb(16,142,233);background-color:rgb(247,247,247);"
                   "color:rgb(85,85,85);selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';gridline-color:rgb(233,233,233);}");
// Has the colours of QSS_FROZEN_VIEW_SELECT but draws its own 1-pixel frame. Inside a container
// that already has a border the two lines would add up; the sheets with "border:none" suit that
// case.
static const QString QSS_FROZEN_TABLE_BODY =
    QStringLiteral("QTableView{border:1px solid rgb(233,233,233);background-color:rgb(255,255,255);color:rgb(85,85,85);"
                   "selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';gridline-color:rgb(233,233,233);}");
// Differs from QSS_FROZEN_TABLE_BODY in the grey background alone. The selection colour is lighter
// than that grey, so a selected row still stands out.
static const QString QSS_FROZEN_TABLE_GREY =
    QStringLiteral("QTableView{border:1px solid rgb(233,233,233);background-color:rgb(247,247,247);color:rgb(85,85,85);"
                   "selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';gridline-color:rgb(233,233,233);}");
// Bare declarations without a selector. Qt applies them to the widget they are set on and also to
// its children, so a child without a sheet of its own gets the border and background too. Such a
// text cannot be joined with one that has selectors, since the mixture does not parse; it would
// first need a selector and braces around it.
static const QString QSS_CELL_GREY =
    QStringLiteral("background-color:rgb(247,247,247);color:rgb(85,85,85);border:1px solid rgb(233,233,233);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
// "border-left" must stay after "border": the general line sets 1 pixel on all sides and the
// accent line then replaces the left one with 3 pixels. The content therefore starts 2 pixels
// further right than with QSS_CELL_GREY.
static const QString QSS_CELL_GREY_LEFT_LINE =
    QStringLiteral("background-color:rgb(247,247,247);color:rgb(85,85,85);border:1px solid rgb(233,233,233);"
                   "border-left:3px solid rgb(16,142,233);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
// Draws a line on the left side only. Cells set side by side then have one line between them,
// where two full frames would meet in a double one.
static const QString QSS_CELL_GREY_LEFT_ONLY =
    QStringLiteral("background-color:rgb(247,247,247);color:rgb(85,85,85);border:none;border-left:1px solid rgb(233,233,233);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");

// Scroll bars.
static const QString QSS_VSCROLL_HEADER_32 = QStringLiteral(
    "QScrollBar{background:transparent; width: 8px;margin-top:32px;border:0px;}QScrollBar::handle{background:rgb(197,209,252); "
    "border:2px solid transparent; border-radius:3px;}QScrollBar::handle:hover{background:rgb(197,209,252);}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}");
// The top margin keeps the bar below a 37-pixel header, so it must equal the header's height.
// Paired with the 32-pixel header it would leave a gap of 5 pixels above the bar.
static const QString QSS_VSCROLL_HEADER_37 = QStringLiteral(
    "QScrollBar{background:transparent; width: 8px;margin-top:37px;border:0px;}QScrollBar::handle{background:rgb(197,209,252); "
    "border:2px solid transparent; border-radius:3px;}QScrollBar::handle:hover{background:rgb(197,209,252);}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}");
// Without a top margin, the bar takes the full height, which suits views without a header. Like
// the two sheets above, it names no orientation: set on a whole view instead of on the vertical
// bar, it would reach the horizontal bar as well.
static const QString QSS_VSCROLL_THIN = QStringLiteral(
    "QScrollBar{background:transparent; width: 8px;margin:0px;border:0px;}QScrollBar::handle{background:rgb(197,209,252); "
    "border:2px solid transparent; border-radius:3px;}QScrollBar::handle:hover{background:rgb(197,209,252);}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}");
// The handle's border has the colour of the track, so it acts as a gap: of 12 pixels width, 3 on
// each side vanish and a bar of 6 stays visible. The zero heights remove the arrow buttons. The
// page areas are painted explicitly because the platform may otherwise fill them with a pattern.
// The minimum height keeps the handle easy to grab in very long tables, where its proportional
// length would shrink to a few pixels.
static const QString QSS_VSCROLL_WHITE = QStringLiteral(
    "QScrollBar:vertical{background:rgb(255,255,255); width:12px;margin:0px;border:0px;}QScrollBar::handle:vertical{"
    "background:rgb(197,209,252);border:3px solid rgb(255,255,255);border-radius:5px;min-height:20px;}"
    "QScrollBar::sub-line:vertical{height:0px;}QScrollBar::add-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgb(255,255,255);}");
// Built like the white one on a grey track: 17 pixels minus 3 on each side leave a handle of 11.
// Track, handle border and page areas must keep the same colour, or the gap around the handle
// shows up as a frame.
static const QString QSS_VSCROLL_WIDE = QStringLiteral(
    "QScrollBar:vertical{background:rgb(247,247,247); width:17px;margin:0px;border:0px;}QScrollBar::handle:vertical{"
    "background:rgb(197,209,252);border:3px solid rgb(247,247,247);border-radius:6px;min-height:20px;}"
    "QScrollBar::sub-line:vertical{height:0px;}QScrollBar::add-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgb(247,247,247);}");
// For a horizontal bar the roles are exchanged: height is the thickness, the minimum applies to
// the handle's width, and the arrow buttons vanish through zero width. Since its selectors name
// the orientation, it can be joined with QSS_VSCROLL_WHITE or QSS_VSCROLL_WIDE in one sheet.
static const QString QSS_HSCROLL = QStringLiteral(
    "QScrollBar:horizontal{background:transparent; height:10px;margin:0px;border:0px;}QScrollBar::handle:horizontal{"
    "background:rgb(197,209,252);border:2px solid transparent;border-radius:4px;min-width:20px;}"
    "QScrollBar::sub-line:horizontal{width:0px;}QScrollBar::add-line:horizontal{width:0px;}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}");

// Buttons. The shared buttons look alike whether a form made them as tool buttons or as push
// buttons: a sheet that named only one of the two classes would leave the other in the
// platform's grey.
inline QString buttonSheet(const QString &look, const QString &hover)
{
    // Both arguments are bare declarations without braces. buttonSheet("a:b;", "c:d") gives
    // "QToolButton,QPushButton{a:b;}QToolButton::hover,QPushButton::hover{c:d}"; the last
    // declaration may lack its semicolon because the brace follows. Selectors inside an argument
    // would break the whole sheet. The function uses nothing but its arguments: as an inline
    // function it must be the same in all source files, and the constants here are separate
    // objects in each of them.
    return QStringLiteral("QToolButton,QPushButton{") + look + QStringLiteral("}QToolButton::hover,QPushButton::hover{")
           + hover + QStringLiteral("}");
}
// The border has the colour of the fill but is still declared, so the button has the same 1-pixel
// frame as the outline and white ones. Switching a button between these sheets changes colours,
// not its size.
static const QString QSS_BUTTON_BLUE =
    buttonSheet(QStringLiteral("border:1px solid rgb(16,142,233);background-color:rgb(16,142,233);border-radius: 5px;"
                               "color:rgb(255, 255, 255);font-size:")
                    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"),
                QStringLiteral("background-color:rgb(14,132,217); border-radius:5px;border:1px solid rgb(14,132,217);"));
// The hover rule leaves out the background, so the white of the base rule stays and only text and
// frame darken. A hover rule adds to the base rule; it does not replace it.
static const QString QSS_BUTTON_BLUE_OUTLINE =
    buttonSheet(QStringLiteral("border:1px solid rgb(16,142,233);background-color:rgb(255,255,255);border-radius: 5px;"
                               "color:rgb(16,142,233);font-size:")
                    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"),
                QStringLiteral("color:rgb(14,132,217);border:1px solid rgb(14,132,217);border-radius:5px;"));
// At rest the frame is a neutral grey; text and frame take the accent colour under the mouse, so
// next to a blue button this one reads as the secondary choice.
static const QString QSS_BUTTON_WHITE =
    buttonSheet(QStringLiteral("color:rgb(85,85,85);border:1px solid rgb(231,231,235); background-color:rgb(255,255,255);"
                               "border-radius: 5px;font-size:")
                    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"),
                QStringLiteral("color:rgb(16,142,233); border-radius:5px;border:1px solid rgb(16,142,233);"
                               "background-color:rgb(255, 255, 255)"));
// The grey fill stays under the mouse, as the hover rule sets none. It is almost the look of
// QSS_BUTTON_DISABLED; the darker text and the hover colours are what mark this button as usable.
static const QString QSS_BUTTON_GREY =
    buttonSheet(QStringLiteral("color:rgb(85,85,85);border:1px solid rgb(231,231,235);background-color:rgb(247,247,247);"
                               "border-radius: 5px;font-size:")
                    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';"),
                QStringLiteral("color:rgb(16,142,233);border:1px solid rgb(16,142,233);border-radius:5px;"));
// Written out instead of going through buttonSheet because it has no hover rule: the button must
// not react to the mouse. The sheet only paints; clicks stop only when the button is disabled in
// code as well. On enabling it again, its normal sheet has to be set back, since nothing here
// depends on the enabled state.
static const QString QSS_BUTTON_DISABLED =
    QStringLiteral("QToolButton,QPushButton{color:rgb(170,170,170);border:1px solid rgb(231,231,235);"
                   "background-color:rgb(247,247,247);border-radius: 5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// The checked look equals the hover look, so the chosen tile stays highlighted after the mouse has
// left. It appears only on buttons that are made checkable. The selector names tool buttons alone;
// on a push button this sheet has no effect.
static const QString QSS_TOOL_BUTTON_TILE =
    QStringLiteral("QToolButton{color:rgb(85,85,85);border:none;background-color:transparent;padding-top:15px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{color:rgb(16,142,233);background-color:rgb(236,247,253);}"
                     "QToolButton::checked{color:rgb(16,142,233);background-color:rgb(236,247,253);}");
// The colours are those of QSS_BUTTON_BLUE, but for tool buttons only and with 10 pixels of room
// to the left of the content. A new accent colour has to be entered in both.
static const QString QSS_IMPORT_BUTTON =
    QStringLiteral("QToolButton{border:1px solid rgb(16,142,233);background-color:rgb(16,142,233);border-radius:5px;"
                   "color:rgb(255,255,255);padding-left:10px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{background-color:rgb(14,132,217);border:1px solid rgb(14,132,217);}");
// Only the right corners are rounded. The left ones stay square, so the button can join the right
// edge of an input field without a notch between them.
static const QString QSS_SEARCH_BUTTON =
    QStringLiteral("QToolButton{border:1px solid rgb(16,142,233);background-color:rgb(16,142,233);"
                   "border-top-right-radius:5px;border-bottom-right-radius:5px;color:rgb(255,255,255);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{background-color:rgb(14,132,217);border:1px solid rgb(14,132,217);}");
// The small font and missing frame let it sit inside or beside denser content. With neither border
// nor fill, the text colour is the only sign of hovering.
static const QString QSS_PERCENT_BUTTON =
    QStringLiteral("QToolButton{color:rgb(85,85,85);border:none;background-color:transparent;font-size:")
    + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{color:rgb(16,142,233);}");
// Shows a picture and no frame, and hovering swaps the picture. Both pictures must exist in the
// resources; a wrong path gives no error, just an invisible button that still takes clicks.
static const QString QSS_POPUP_CLOSE_BUTTON = buttonSheet(
    QStringLiteral("border:none;background-color:transparent;image:url(:/images/errorIcon.png);"),
    QStringLiteral("image:url(:/images/errorIconHover.png);"));
// One half of a two-part switch. The outer corners are rounded and the inner ones explicitly
// square, so that the halves meet in a straight edge. The active half has no hover rule and stays
// blue under the mouse. When the choice moves, both buttons need a new sheet: left active goes
// with QSS_SEGMENT_RIGHT, and QSS_SEGMENT_LEFT with right active.
static const QString QSS_SEGMENT_LEFT_ACTIVE =
    QStringLiteral("QToolButton{border:1px solid rgb(16,142,233);background-color:rgb(16,142,233);color:rgb(255,255,255);"
                   "border-top-left-radius:5px;border-bottom-left-radius:5px;border-top-right-radius:0px;"
                   "border-bottom-right-radius:0px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// The frame is as wide as in the active state, so switching does not move the text or the
// neighbouring half.
static const QString QSS_SEGMENT_LEFT =
    QStringLiteral("QToolButton{border:1px solid rgb(231,231,235);background-color:rgb(255,255,255);color:rgb(85,85,85);"
                   "border-top-left-radius:5px;border-bottom-left-radius:5px;border-top-right-radius:0px;"
                   "border-bottom-right-radius:0px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{color:rgb(16,142,233);border:1px solid rgb(16,142,233);}");
// Mirror image of the left active half. The four radii are all spelled out, so a change of
// rounding has to be made in the four segment sheets together.
static const QString QSS_SEGMENT_RIGHT_ACTIVE =
    QStringLiteral("QToolButton{border:1px solid rgb(16,142,233);background-color:rgb(16,142,233);color:rgb(255,255,255);"
                   "border-top-right-radius:5px;border-bottom-right-radius:5px;border-top-left-radius:0px;"
                   "border-bottom-left-radius:0px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// Only an inactive half reacts to the mouse, which shows that it can be chosen.
static const QString QSS_SEGMENT_RIGHT =
    QStringLiteral("QToolButton{border:1px solid rgb(231,231,235);background-color:rgb(255,255,255);color:rgb(85,85,85);"
                   "border-top-right-radius:5px;border-bottom-right-radius:5px;border-top-left-radius:0px;"
                   "border-bottom-left-radius:0px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QToolButton::hover{color:rgb(16,142,233);border:1px solid rgb(16,142,233);}");

// Push buttons.
static const QString QSS_BUTTON_BLUE_LARGE =
    QStringLiteral("QPushButton{border:1px solid rgb(16,142,233);background-color:rgb(16,142,233);border-radius:5px;"
                   "color:rgb(255,255,255);font-size:")
    + FONT_SIZE_LARGE + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QPushButton::hover{background-color:rgb(14,132,217);border:1px solid rgb(14,132,217);}");
// Frame, rounding and font match QSS_BUTTON_BLUE_LARGE, so exchanging the two changes only the
// colours. It has no hover rule and looks inactive, but the sheet alone does not stop clicks.
static const QString QSS_BUTTON_GREY_LARGE =
    QStringLiteral("QPushButton{border:1px solid rgb(200,200,200);background-color:rgb(200,200,200);border-radius:5px;"
                   "color:rgb(255,255,255);font-size:")
    + FONT_SIZE_LARGE + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// A push button that looks like a link: frame and fill are removed and the text is underlined. It
// remains a button for keyboard and signals.
static const QString QSS_LINK_BUTTON_RED =
    QStringLiteral("QPushButton{border:none;background-color:transparent;color:rgb(255,0,0);text-decoration:underline;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// "border:none" has to come before "border-bottom", or it would remove the 2-pixel line that marks
// the current tab.
static const QString QSS_TAB_BUTTON_ACTIVE =
    QStringLiteral("QPushButton{border:none;border-bottom:2px solid rgb(16,142,233);background-color:transparent;"
                   "color:rgb(16,142,233);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// The line under the tab is transparent rather than absent. It takes the same 2 pixels as the blue
// one, so the caption does not jump when the tab becomes current.
static const QString QSS_TAB_BUTTON =
    QStringLiteral("QPushButton{border:none;border-bottom:2px solid transparent;background-color:transparent;"
                   "color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QPushButton::hover{color:rgb(16,142,233);}");

// Line edits and text boxes.
static const QString QSS_LINE_EDIT =
    QStringLiteral("QLineEdit{color:rgb(85,85,85);border:1px solid rgb(231,231,235);border-radius:5px;"
                   "background-color:rgb(255,255,255);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QLineEdit::hover,QLineEdit::focus{border:1px solid rgb(16,142,233);}");
// Without hover and focus rules the field looks passive, yet it can still be typed into unless the
// code makes it read-only.
static const QString QSS_LINE_EDIT_GREY =
    QStringLiteral("QLineEdit{color:rgb(85,85,85);border:1px solid rgb(231,231,235);border-radius:5px;"
                   "background-color:rgb(247,247,247);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// The small font comes with smaller rounding and padding, 3 pixels instead of 5, for fields that
// are lower and narrower.
static const QString QSS_LINE_EDIT_SMALL =
    QStringLiteral("QLineEdit{color:rgb(85,85,85);border:1px solid rgb(231,231,235);border-radius:3px;"
                   "background-color:rgb(255,255,255);padding-left:3px;font-size:")
    + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QLineEdit::hover,QLineEdit::focus{border:1px solid rgb(16,142,233);}");
// Differs from QSS_LINE_EDIT_GREY in the paler text. As with the buttons, the look does not
// disable the field, and it stays after enabling until another sheet is set.
static const QString QSS_LINE_EDIT_DISABLED =
    QStringLiteral("QLineEdit{color:rgb(170,170,170);border:1px solid rgb(231,231,235);border-radius:5px;"
                   "background-color:rgb(247,247,247);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// Frame and fill share the error colour. There is no focus rule, so the field stays marked while
// the user corrects it. Setting a sheet replaces the previous one completely, so after a valid
// input QSS_LINE_EDIT must be set again.
static const QString QSS_LINE_EDIT_ERROR =
    QStringLiteral("QLineEdit{color:rgb(85,85,85);border:1px solid rgb(255,128,128);border-radius:5px;"
                   "background-color:rgb(255,128,128);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// Both classes are named because neither QTextEdit nor QPlainTextEdit derives from the other; a
// rule for one would leave the other unstyled.
static const QString QSS_TEXT_BOX =
    QStringLiteral("QTextEdit,QPlainTextEdit{color:rgb(85,85,85);border:1px solid rgb(231,231,235);border-radius:5px;"
                   "background-color:rgb(255,255,255);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// The small text box has the rounding of QSS_LINE_EDIT_SMALL, so the two match within one form. It
// has no hover or focus colour.
static const QString QSS_TEXT_BOX_SMALL =
    QStringLiteral("QTextEdit,QPlainTextEdit{color:rgb(85,85,85);border:1px solid rgb(231,231,235);border-radius:3px;"
                   "background-color:rgb(255,255,255);font-size:")
    + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");

// Combo boxes.
// The boxes of register dates are 103 pixels wide: little padding and a narrow drop-down with
// its 12-pixel arrow leave a whole "yyyy-MM-dd" room.
static const QString QSS_COMBO =
    QStringLiteral("QComboBox{color:rgb(85,85,85);border:1px solid rgb(231,231,235);border-radius:5px;"
                   "background-color:rgb(255,255,255);padding-left:3px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QComboBox::hover{border:1px solid rgb(16,142,233);}QComboBox::drop-down{border:none;width:14px;}"
                     "QComboBox::down-arrow{image:url(:/images/btnCbxDownArrowIcon.png);}"
                     "QComboBox QAbstractItemView{selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);}");
// Takes more room than QSS_COMBO. In a box 103 pixels wide, 2 of frame, 5 of padding and 20 of
// drop-down leave 76 pixels for the text, where QSS_COMBO leaves 84 with its 3 and 14. It suits
// wider boxes than those of the register dates. The last rule reaches the open list, which is a
// child view and not part of the box's own rules.
static const QString QSS_COMBO_BLUE =
    QStringLiteral("QComboBox{color:rgb(16,142,233);border:1px solid rgb(16,142,233);border-radius:5px;"
                   "background-color:rgb(255,255,255);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QComboBox::drop-down{border:none;width:20px;}QComboBox::down-arrow{image:url(:/images/arrowBlue.png);}"
                     "QComboBox QAbstractItemView{selection-background-color:rgb(236,247,253);selection-color:rgb(85,85,85);}");
// The QWidget rule covers the pop-up and the widgets in it; the QComboBox rule then adds frame and
// padding for combo boxes. It has to come second: both selectors weigh the same, so where they set
// the same property the later one wins.
static const QString QSS_POPUP_WITH_COMBO =
    QStringLiteral("QWidget{background-color:rgb(255,255,255);color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
    + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QComboBox{border:1px solid rgb(231,231,235);border-radius:5px;padding-left:5px;}"
                     "QComboBox::hover{border:1px solid rgb(16,142,233);}");

// Labels.
static const QString QSS_LABEL = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                                 + QStringLiteral(";font-Family:'") + FONT_FAMILY
                                 + QStringLiteral("';border:1px #ff0000 solid;");
// Label sheets are bare declarations, so they also work on other widgets used as labels, but they
// cannot be joined with sheets that have selectors.
static const QString QSS_LABEL_BOLD = QStringLiteral("color:rgb(85,85,85);font-weight:bold;font-size:") + FONT_SIZE_NORMAL
                                      + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
// "border:none" does more than state a default. A container styled through a QWidget selector,
// such as QSS_DROP_AREA, passes its border on to the labels inside; a label's own sheet takes
// precedence and removes it again.
static const QString QSS_LABEL_NO_BORDER = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                                           + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
static const QString QSS_LABEL_SMALL = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_SMALL
                                       + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
// The line below the title comes from "border-bottom" after "border:none". It is as long as the
// label is wide, so the label must span the area to be underlined.
static const QString QSS_LABEL_TITLE = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_LARGE
                                       + QStringLiteral(";font-Family:'") + FONT_FAMILY
                                       + QStringLiteral("';border:none;border-bottom:1px solid rgb(233,233,233);");
static const QString QSS_LABEL_RED = QStringLiteral("color:rgb(255,0,0);font-size:") + FONT_SIZE_NORMAL
                                     + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
// Amber and red labels differ in colour alone, so a message can change its severity by swapping
// the sheet without any change of layout.
static const QString QSS_LABEL_AMBER = QStringLiteral("color:rgb(255,153,0);font-size:") + FONT_SIZE_NORMAL
                                       + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
static const QString QSS_LABEL_GREY = QStringLiteral("color:rgb(153,153,153);font-size:") + FONT_SIZE_NORMAL
                                      + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
// Sets no background, so it is readable only over a coloured area or picture; on the white panels
// the text would disappear.
static const QString QSS_LABEL_WHITE = QStringLiteral("color:rgb(255,255,255);font-size:") + FONT_SIZE_NORMAL
                                       + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';border:none;");
// Brings its own grey, the same as QSS_WIDGET_GREY. On a white panel the label shows as a grey
// field of its own size.
static const QString QSS_LABEL_GREY_BACKGROUND = QStringLiteral("color:rgb(85,85,85);background-color:rgb(247,247,247);font-size:")
                                                 + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
                                                 + QStringLiteral("';border:none;");
// The one sheet that names the family without quotes.
static const QString QSS_LABEL_PLAIN = QStringLiteral("color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                                       + QStringLiteral(";font-Family:") + FONT_FAMILY + QStringLiteral(";");
// "border-image" stretches the picture over the whole label, so the speech-bubble effect of text
// on a picture needs no second widget. The label's proportions should be near those of the
// picture, or it looks distorted. The padding keeps the text off the picture's edge.
static const QString QSS_HINT = QStringLiteral("color:rgb(85,85,85);border:none;border-image:url(:/images/hintMsgIcon.png);"
                                               "padding-left:10px;padding-top:5px;font-size:")
                                + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
// The same hint on a longer picture, for wide labels on which the normal one would be drawn out.
static const QString QSS_HINT_LONG = QStringLiteral("color:rgb(85,85,85);border:none;border-image:url(:/images/hintMsgIconLong.png);"
                                                    "padding-left:10px;padding-top:5px;font-size:")
                                     + FONT_SIZE_SMALL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
// Qt honours "text-align" only for push buttons and progress bars. On a label the alignment has to
// be set in code, while the padding of 30 pixels takes effect on both.
static const QString QSS_SIDE_ITEM = QStringLiteral("color:rgb(85,85,85);text-align:left;padding-left:30px;border:none;font-size:")
                                     + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
// "image" does not enlarge the picture to fill the widget, unlike the "border-image" of the hints,
// so the logo keeps its proportions.
static const QString QSS_LOGO = QStringLiteral("border:none;background-color:transparent;image:url(:/images/logo.png);");

// Panels and pop-ups.
static const QString QSS_WIDGET_WHITE = QStringLiteral("QWidget{background-color:rgb(255,255,255);}");
// Matches only a widget whose object name is "widget" and leaves its children alone, whereas
// QSS_WIDGET_WHITE colours everything inside as well. If the object is renamed, the rule stops
// matching without any message.
static const QString QSS_NAMED_WIDGET_WHITE = QStringLiteral("QWidget#widget{background-color:rgb(255,255,255);}");
// The grey also reaches child widgets that set no background of their own. On a custom subclass of
// QWidget the background appears only if it sets WA_StyledBackground or draws the styled
// background in its paint event.
static const QString QSS_WIDGET_GREY = QStringLiteral("QWidget{background-color:rgb(247,247,247);}");
// Passes text colour and font on to the widgets inside as well, so plain children of the pop-up
// need no sheet. A child with its own sheet keeps what that sheet sets and takes the rest from
// here.
static const QString QSS_POPUP_WHITE = QStringLiteral("QWidget{background-color:rgb(255,255,255);color:rgb(85,85,85);font-size:")
                                       + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
static const QString QSS_POPUP_TITLE = QStringLiteral("color:rgb(85,85,85);font-weight:bold;border:none;font-size:")
                                       + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");
// The QWidget selector gives the bottom line to child widgets too. A title styled with
// QSS_POPUP_TITLE cancels it through its "border:none" and keeps the grey of the bar, as it sets
// no background.
static const QString QSS_POPUP_TITLE_BAR = QStringLiteral("QWidget{background-color:rgb(247,247,247);"
                                                          "border-bottom:1px solid rgb(233,233,233);}");
// Children inherit the dashed frame as well. Labels and buttons inside the area need a sheet with
// their own border setting, or each one is framed separately.
static const QString QSS_DROP_AREA = QStringLiteral("QWidget{border:1px dashed rgb(197,209,252);border-radius:5px;"
                                                    "background-color:rgb(255,255,255);}");
// The line is the widget's background, so its thickness and direction come from the widget's size:
// a height of 1 gives a horizontal line, a width of 1 a vertical one.
static const QString QSS_SEPARATOR = QStringLiteral("border:none;background-color:rgb(233,233,233);");
// Here the line is the top border and the rest is transparent. It is therefore horizontal only,
// and its thickness stays 1 pixel however high the widget is.
static const QString QSS_SEPARATOR_DASHED = QStringLiteral("border:none;border-top:1px dashed rgb(233,233,233);"
                                                           "background-color:transparent;");

// Check and radio boxes.
static const QString QSS_CHECK_BOX =
    QStringLiteral("QCheckBox{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'")
    + FONT_FAMILY
    + QStringLiteral("';}QCheckBox::indicator:unchecked{image:url(:/images/checkBoxUnchecked.png);}"
                     "QCheckBox::indicator:checked{image:url(:/images/checkBoxChecked.png);}"
                     "QCheckBox::indicator:indeterminate{image:url(:/images/checkBoxIndeterminate.png);}");
// Leaves the indicator to the platform, while QSS_CHECK_BOX draws it from three pictures, one of
// them for the partly checked state.
static const QString QSS_CHECK_BOX_PLAIN = QStringLiteral("QCheckBox{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                                           + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';}");
// The bold variant also uses the platform's indicator, so it matches QSS_CHECK_BOX_PLAIN in a
// list, not the one with pictures.
static const QString QSS_CHECK_BOX_BOLD = QStringLiteral("QCheckBox{color:rgb(85,85,85);font-weight:bold;font-size:")
                                          + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
                                          + QStringLiteral("';}");
// Only the caption reacts to the mouse; the round indicator is left to the platform.
static const QString QSS_RADIO_BUTTON = QStringLiteral("QRadioButton{color:rgb(85,85,85);font-size:") + FONT_SIZE_NORMAL
                                        + QStringLiteral(";font-Family:'") + FONT_FAMILY
                                        + QStringLiteral("';}QRadioButton::hover{color:rgb(16,142,233);}");

// Date edits.
static const QString QSS_DATE_EDIT =
    QStringLiteral("QDateEdit{color:rgb(85,85,85);border:1px solid rgb(231,231,235);border-radius:5px;"
                   "background-color:rgb(255,255,255);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QDateEdit::hover{border:1px solid rgb(16,142,233);}QDateEdit::drop-down{border:none;width:20px;}");
// Repeats the drop-down rule because setting a sheet discards the previous one entirely. Without
// it the arrow area would change its width whenever the field is marked.
static const QString QSS_DATE_EDIT_ERROR =
    QStringLiteral("QDateEdit{color:rgb(85,85,85);border:1px solid rgb(255,128,128);border-radius:5px;"
                   "background-color:rgb(255,128,128);padding-left:5px;font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QDateEdit::drop-down{border:none;width:20px;}");
// Uses the error colour of QSS_DATE_EDIT_ERROR as text colour, so a message next to the field
// visibly belongs to it. Change the two together.
static const QString QSS_DATE_HINT = QStringLiteral("color:rgb(255,128,128);border:none;font-size:") + FONT_SIZE_SMALL
                                     + QStringLiteral(";font-Family:'") + FONT_FAMILY + QStringLiteral("';");

// Progress bars.
static const QString QSS_PROGRESS_BAR =
    QStringLiteral("QProgressBar{border:1px solid rgb(231,231,235);border-radius:5px;background-color:rgb(247,247,247);"
                   "text-align:center;color:rgb(85,85,85);font-size:")
    + FONT_SIZE_NORMAL + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QProgressBar::chunk{border-radius:5px;background-color:qlineargradient(spread:pad,x1:0,y1:0,x2:1,y2:0,"
                     "stop:0 rgb(96,182,244),stop:1 rgb(16, 142, 233));}");
// Differs from QSS_PROGRESS_BAR in the font size only; the gradient is written out in both. Its
// coordinates run from 0 to 1 across the filled part, not across the whole bar, so the shading
// from light to accent blue is complete at 10 percent as well as at 90.
static const QString QSS_PROGRESS_BAR_LARGE =
    QStringLiteral("QProgressBar{border:1px solid rgb(231,231,235);border-radius:5px;background-color:rgb(247,247,247);"
                   "text-align:center;color:rgb(85,85,85);font-size:")
    + FONT_SIZE_LARGE + QStringLiteral(";font-Family:'") + FONT_FAMILY
    + QStringLiteral("';}QProgressBar::chunk{border-radius:5px;background-color:qlineargradient(spread:pad,x1:0,y1:0,x2:1,y2:0,"
                     "stop:0 rgb(96,182,244),stop:1 rgb(16, 142, 233));}");
