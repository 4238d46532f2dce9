#pragma once

#include "core/ClsMotionCore.h"

#include <QDialog>

namespace Ui {
class frmComSearch;
}

// Com Port > Search: finds the rate at which a node answers. It only shows what it finds.
class TfrmComSearch : public QDialog {
    Q_OBJECT

public:
    // Reports through OnSearchProgress. Returns 0 when the search did not run.
    std::function<int(const QString& portName, int nodeId)> OnSearch;

    explicit TfrmComSearch(QWidget* owner);
    ~TfrmComSearch() override;

    void ApplyLanguage(const QStringList& texts);
    void OnSearchProgress(TComSearchState state);

    // Does nothing while a search runs.
    void reject() override;

private:
    void btnSearchClick();
    void SetInputsEnabled(bool enabled);

    const std::unique_ptr<Ui::frmComSearch> ui;
};
