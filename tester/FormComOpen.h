#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmComOpen;
}

// The test tool's port settings.
struct TComPortConfigure {
    QString Port = "COM1";
    int Baudrate = 9600;
    int ResTimeout = 1000; // ms
    int PollTimeout = 100; // ms: the pause after each exchange of a run
};

// ComPort > Open. It only asks: opening the port is the main window's.
class TfrmComOpen : public QDialog {
    Q_OBJECT

public:
    explicit TfrmComOpen(QWidget* owner);
    ~TfrmComOpen() override;

    // Lines "port=device", in the order of their numbers.
    static QStringList FillPortList();

    // An unknown port chooses the first one listed, an unknown rate 9600.
    void SetConfigure(const QString& port, int baud, int resTimeout, int pollTimeout);
    void ApplyLanguage(const QStringList& texts);
    TComPortConfigure GetConfigure() const;

private:
    const std::unique_ptr<Ui::frmComOpen> ui;
};
