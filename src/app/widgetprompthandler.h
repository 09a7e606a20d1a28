#pragma once
// The prompt seam's implementation for the running program: MyMessageBox for messages,
// QFileDialog for files and folders.
#include "common/Prompt.h"

class WidgetPromptHandler : public PromptHandler
{
public:
    int showMessage(const PromptRequest &request) override;
    QStringList chooseFiles(const FileDialogRequest &request) override;
};
