#pragma once
// 保存 in the toolbox of every chart: the picture the chart library drew, which the chart view
// hands over (WebAxWidget::setPictureSaver), is written where the user chooses, the way the
// page's Excel exports write their workbooks (excelexportflow): the save dialog starts in the
// remembered export folder with the name the page gave its view (the chart's title and the date
// or range it shows, ".png"), the chosen folder is remembered, the file is put in place whole
// (atomicfile) and the closing message offers to open it ("I0016" with "打开文件"), or names why
// it could not be written ("I0038" with the cause). While the company database is marked damaged
// nothing is saved ("E0136").
#include <QByteArray>
#include <QSize>
#include <QString>

class WebAxWidget;

namespace chartpictureflow {

// Makes every chart view of the program hand its pictures to offer(). Called once at start-up
// (registerBuiltInPages).
void install();

// What keeps the bytes a chart page handed over from being a picture to save.
enum class Fault {
    None,
    NotPng,  // not a PNG picture that can be read (cut short, another format, nothing)
    TooLarge // more bytes or pixels than a chart's picture has (kLargestBytes, kLargestSide, kMostPixels)
};
constexpr qint64 kLargestBytes = 48LL * 1024 * 1024;
constexpr int kLargestSide = 16384;
constexpr qint64 kMostPixels = 64LL * 1024 * 1024;

// Whether `png` is a PNG picture of a bounded size that reads whole; its size in *size.
Fault check(const QByteArray &png, QSize *size = nullptr);

// A chart's picture handed over by its view: saved in a turn of the event loop of its own, after
// the view's download has ended. While one is being saved (its dialog open), another that comes
// is dropped: a second click on 保存 opens no second dialog.
void offer(WebAxWidget *view, const QByteArray &png, const QString &fileName);

// The steps of one save: "E0148" with the fault for bytes that are no picture to save, else the
// dialog, the write and the closing message. True when the file was written.
bool save(WebAxWidget *view, const QByteArray &png, const QString &fileName);

// True while a picture is being saved (from offer until its closing message is answered).
bool isSaving();

} // namespace chartpictureflow
