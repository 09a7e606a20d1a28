/*
 * Fills the tab with one backup page, which Qt frees as a descendant of this widget; only the
 * generated form object needs an explicit delete.
 */
#include "iodatabaseformlo.h"

#include "iodatabase.h"
#include "ui_iodatabaseformlo.h"

#include "common/constants.h"

#include <QHBoxLayout>

IODataBaseFormLO::IODataBaseFormLO(LumoFundProduct *fundProduct, QWidget *parent)
    : QWidget(parent), ui(new Ui::IODataBaseFormLO), m_fundProduct(fundProduct)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("IODataBaseFormLO"));
    setStyleSheet(QSS_WIDGET_WHITE);
    m_page = new IODataBase(m_fundProduct, ui->widget);
    auto *layout = new QHBoxLayout(ui->widget);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_page);
    // Keeps the frame from shrinking below the height the form gave it.
    ui->widget->setMinimumHeight(height());
}

IODataBaseFormLO::~IODataBaseFormLO()
{
    delete ui;
}
