#pragma once
// Old-format (.xls) workbooks. No spreadsheet program is driven here: the workbook is read
// with FreeXL and written out as .xlsx through the Xlsx layer.
#include <QString>

class ExcelUtil
{
public:
    // The lowest usable version of the former automation probe; kept for callers that
    // compare against it.
    static constexpr int kLowestExcelVersion = 11;

    // 1: .xls workbooks can be converted (always, the reader is built in). The negative
    // codes of the probe (-1 no automation object, -2 cannot start, -3 too old) are never
    // returned on this platform.
    static int checkMSExcelVersion();

    // Converts source (.xls) into a new .xlsx. out receives the new file's path in every
    // case: a time-stamped name ("yyyyMMddhhmmsszzz.xlsx") in a private temporary folder of
    // this process in the temporary folder of the moment, never beside the user's file. The
    // folder is removed when the process ends; callers delete the file once they have read it. False when the workbook cannot
    // be read (not an .xls, damaged, password-protected, no worksheet) or the .xlsx cannot
    // be written; lastError() then says why.
    static bool xlsSaveAsXlsx(const QString &source, QString &out);

    // Why the last conversion on this thread failed (empty after a success).
    static QString lastError();
    // What kind of failure that was: a workbook no conversion can read, one saved with a
    // password, or a temporary folder without room for the converted file.
    enum class Failure { None, Unreadable, PasswordProtected, NoSpace };
    static Failure lastFailure();
};
