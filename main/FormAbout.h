#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

    void ApplyLanguage(const QStringList& texts);

private:
    const std::unique_ptr<Ui::AboutBox> ui;
};
