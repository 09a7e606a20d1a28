#pragma once
// Fills Word templates and saves the result as a .docx document.
//
// A template is an ordinary .docx file (tools/docx-template makes them from a text
// catalogue). Its body is cut into items: the paragraphs "[[item:NAME]]" and "[[/item]]"
// enclose the body of item NAME; content outside items is not written, except the final
// section properties (page size, margins, page header). Inside an item "{{name}}" is a text
// field and "{{%name}}" alone in a paragraph is a picture field; a picture set into a
// paragraph of the item's own goes into a borderless one-cell table that keeps it whole. The page header and footer
// form the item "_header", whose values are applied when the document is saved.
//
// Pasting appends a copy of an item with the values set for it since its last paste; other
// values are forgotten by the paste. In a text value a minus sign that begins a figure is bound
// to it (an invisible word joiner follows it), so that no line ends with "-" and its figure
// starts the next. An item whose body ends with a table is a table-row
// item: its last table row is the row a paste adds, and consecutive pastes of the item
// add rows to one table (the text before the table and the earlier rows, the table head,
// come with the first paste only). Item "f" is the table of contents.
//
// Headings are numbered when the document is saved, in the order they stand: "{#}" in a
// heading becomes its number within its level in Chinese numerals (一, 二, …), "{#1}" the
// same number in digits; counting starts again after each heading of a higher level. A
// heading that leaves a section out thus leaves no gap in the numbers.
//
// Every failure throws WordTemplateError; a failed operation leaves the document as it was.
#include <QMap>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>

class WordTemplateError : public std::runtime_error
{
public:
    explicit WordTemplateError(const QString &message, int saveErrno = 0)
        : std::runtime_error(message.toStdString()), m_saveErrno(saveErrno) {}
    // The error number of a save that could not write its file (0 for every other failure).
    int saveErrno() const { return m_saveErrno; }

private:
    int m_saveErrno;
};

class WordTemplateWriter
{
public:
    // The process-wide writer, created on first use and kept for the life of the process.
    static WordTemplateWriter *instance();

    WordTemplateWriter();
    ~WordTemplateWriter();
    WordTemplateWriter(const WordTemplateWriter &) = delete;
    WordTemplateWriter &operator=(const WordTemplateWriter &) = delete;

    // Reads a template and starts a new, empty document from it.
    void load(QString templatePath);
    // Chooses how the table of contents is refreshed (0 never, 1 and 2 by the word
    // processor when it opens the document; the entries are also written at save time),
    // then pastes item "f".
    void setUpdateTocMethod(int method);
    // Sets one field of an item for its next paste. A picture field takes the path of an
    // image file (PNG, or any format Qt reads, which is stored as PNG); an empty path
    // leaves the picture out.
    void setClipboardValue(QString item, QString field, QString value);
    void paste(QString item);
    void setClipboardValueAndPaste(QString item, QString field, QString value);
    // Sets every entry (in key order), then pastes the item once.
    void setClipboardValuesAndPaste(QString item, QMap<QString, QString> values);
    // Writes the document built so far; the document stays and may be saved again.
    void save(QString path);

    // A heading number in Chinese numerals as "{#}" gives it: 一 … 十, 十一 … 九十九; larger
    // numbers in digits.
    static QString chineseNumber(int n);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
