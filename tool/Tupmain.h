#pragma once

#include "DownloadGauge.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

class UpdateClient;
namespace Ui {
class Tupmain;
}

// The update tool's one window. It stays hidden unless the user asked for an interactive
// check or a newer version was found, and it carries the tool's whole state: the run mode,
// the request under way and the installed version.
class Tupmain : public QWidget
{
    Q_OBJECT

public:
    enum RequestKind { rkVersionCheck = 0, rkTip = 1, rkDownload = 2 };

    explicit Tupmain(QWidget *parent = nullptr);
    ~Tupmain() override;

    // The installed version, from the file "sysversion" that the install step puts into the
    // program folder; empty when there is none.
    void ReadInstalledVersion();
    // Carries out the switches in order, each request to its end before the next argument.
    void HandleCommandLine(const QStringList &arguments);
    void StartRequest(int kind);
    // Without a display the window can never be seen: "/update" is refused with a line on
    // standard error, and a silent check that finds a newer version ends, as nobody could
    // accept the offer.
    void setNoDisplay(bool noDisplay) { m_noDisplay = noDisplay; }

    // Whether the tool has been told to end; toolEnded() is emitted once when it is.
    bool hasEnded() const { return m_ended; }
    bool autoMode() const { return FAutoMode; }
    QByteArray installedVersion() const { return FInstalledVersion; }

signals:
    void toolEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void NMHTTP1Success(const QByteArray &body, const QByteArray &contentType);
    void NMHTTP1PacketRecvd(qint64 received, qint64 total);
    void NMHTTP1ConnectionFailed();
    void SaveOnlineTip(const QString &tip);

    bool fetchText(const QString &path);
    bool downloadPackage();
    void refusePackage();
    void StartPackage(const QString &path);
    QString trustedKey() const;
    void showCentred();
    void showMessage(const QString &text);
    void EndTool();

    std::unique_ptr<Ui::Tupmain> ui;
    UpdateClient *NMHTTP1;
    DownloadGauge m_gauge;
    bool FAutoMode = false;
    int FRequestKind = rkVersionCheck;
    QByteArray FInstalledVersion;
    // The Version of the offer the user accepted; the signed manifest must name it.
    QByteArray FOfferedVersion;
    bool m_ended = false;
    bool m_noDisplay = false;
};
