/*
 * Builds the page inside the scroll area and forwards its three signals through slots that emit
 * this widget's own, so listeners connect here, not to the page.
 */
#include "holderdatamanageformlo.h"
#include "ui_holderdatamanageformlo.h"

#include "holderdatamanage.h"
#include "common/Logger.h"
#include "common/constants.h"

holderDataManageFormLO::holderDataManageFormLO(QTabWidget *tabs, const QString &plate, QWidget *parent)
    : QWidget(parent), ui(new Ui::holderDataManageFormLO), mainTabWidget(tabs), belongsPlate(plate)
{
    LOG_START("Param:%s", plate.toUtf8().constData());
    ui->setupUi(this);
    // Needs setupUi() first: it creates the scroll area's contents widget, the page's parent, and
    // the layout.
    m_page = new holderDataManage(plate, tabs, ui->scrollAreaWidgetContents);
    ui->contentsLayout->addWidget(m_page);
    connect(m_page, &holderDataManage::sendPersonCenterSignalFromSub, this, &holderDataManageFormLO::getSignalFromSub);
    connect(m_page, &holderDataManage::newHolderDataImportSignal, this, &holderDataManageFormLO::newHolderDataImportSlot);
    connect(m_page, &holderDataManage::sendUpdateLabelSignalFromSub, this,
            &holderDataManageFormLO::sendUpdateLabelSignalToMainWindow);
    LOG_END("%s", "");
}

holderDataManageFormLO::~holderDataManageFormLO()
{
    // Frees only the form's pointer struct; the page goes with its parent widget.
    delete ui;
}
