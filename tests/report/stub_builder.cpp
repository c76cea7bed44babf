// A stand-in for the report builder, for the tests: started as the builder
// is ("-pelta", "-loggcmd", "-port=N"), it listens on 127.0.0.1:N, answers
// connection checks, acknowledges every request with a scripted id, answers
// the situation list, logs what it gets and pushes commands and situations
// when a request asks it to. It ends 10 s after the last packet, when the
// client goes, or when told to.
//
// Script (environment, inherited from the test):
//   CRX_STUB_LOG        folder: log.txt gets "<n> <type> <id> <size>" per
//                       packet, <n>.bin its data block (not while a file
//                       "nodata" is in the folder)
//   CRX_STUB_ACK        acknowledgement id (default 1)
//   CRX_STUB_SITUATIONS "name:title;name:title" for the list reply
// A command request (9003) whose text is "push command <text>",
// "push situation <name> <file>", "push update <name> <file>" or "exit" is
// acknowledged first and then carried out. "push ending <text>" sends the
// command <text> ahead of the acknowledgement, both in one write, and ends.
#include "XJQCSDataPacket.h"
#include "XJQSocket.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace stub_builder
{
class Server : public QTcpServer
{
  public:
    std::unique_ptr<XJQSocket> peer;
    int count = 0;
    QString logDir;
    int ackID = 1;
    QTimer idle;

    void Log(const XJQCSDataPacket& p)
    {
        if (logDir.isEmpty())
            return;
        QFile log(logDir + "/log.txt");
        if (log.open(QIODevice::Append | QIODevice::Text))
            log.write(QString("%1 %2 %3 %4\n")
                          .arg(count)
                          .arg(p.GetType())
                          .arg(p.GetID())
                          .arg(p.GetDataSize())
                          .toLatin1());
        // A timing run asks for the lines alone.
        if (QFile::exists(logDir + "/nodata"))
            return;
        QFile bin(QString("%1/%2.bin").arg(logDir).arg(count));
        if (bin.open(QIODevice::WriteOnly))
            bin.write(reinterpret_cast<const char*>(p.GetData().GetData()), p.GetDataSize());
    }

    static void AddText(XJQCSDataPacket& p, const QString& text)
    {
        const QByteArray bytes = text.toLatin1();
        p.AddInt(bytes.size());
        for (char c : bytes)
        {
            p.AddByte(static_cast<unsigned char>(c));
            p.AddByte(0);
        }
    }

    void Push(const QString& text)
    {
        QStringList words = text.split(' ', Qt::SkipEmptyParts);
        XJQCSDataPacket p;
        if (words.size() >= 3 && words[1] == "command")
        {
            p.SetType(1235);
            const QString rest = text.section(' ', 2);
            for (QChar c : rest)
            {
                p.AddByte(static_cast<unsigned char>(c.unicode() & 0xff));
                p.AddByte(static_cast<unsigned char>(c.unicode() >> 8));
            }
        }
        else if (words.size() >= 4 && (words[1] == "situation" || words[1] == "update"))
        {
            p.SetType(words[1] == "situation" ? 1236 : 1237);
            AddText(p, words[2]);
            QFile file(text.section(' ', 3));
            QByteArray bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            p.AddByteArray(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        }
        else
            return;
        peer->SendPacket(p);
    }

    static QString TextOf(const XJQCSDataPacket& in)
    {
        XJQCSDataPacket copy(in);
        copy.ResetReadPosition();
        const int n = copy.GetRawInt();
        QString text;
        for (int i = 0; i < n && copy.GetBytesLeft() >= 2; ++i)
        {
            const int lo = copy.GetByte();
            const int hi = copy.GetByte();
            text += QChar(ushort(lo | hi << 8));
        }
        return text;
    }

    // The pushed command, the acknowledgement and the end reach the client
    // together: its wait meets the command and the end before the answer.
    void PushAndEnd(const QString& command, const XJQCSDataPacket& ack)
    {
        XJQCSDataPacket p;
        p.SetType(1235);
        for (QChar c : command)
        {
            p.AddByte(static_cast<unsigned char>(c.unicode() & 0xff));
            p.AddByte(static_cast<unsigned char>(c.unicode() >> 8));
        }
        QBuffer both;
        both.open(QIODevice::WriteOnly);
        p.WriteToSocket(&both, nullptr);
        ack.WriteToSocket(&both, nullptr);
        QTcpSocket* socket = peer->GetSocket();
        socket->write(both.data());
        socket->flush();
        std::_Exit(0);
    }

    void Received(const XJQCSDataPacket& in)
    {
        ++count;
        idle.start();
        Log(in);
        XJQCSDataPacket out;
        if (in.GetType() == 1)
        {
            out.SetType(1);
            peer->SendPacket(out);
            return;
        }
        if (in.GetType() != 2)
            return;
        out.SetType(1234);
        out.SetID(ackID);
        if (in.GetID() == 9006)
        {
            const QStringList entries = QString::fromLocal8Bit(qgetenv("CRX_STUB_SITUATIONS"))
                                            .split(';', Qt::SkipEmptyParts);
            out.AddRawInt(entries.size());
            for (const QString& entry : entries)
            {
                AddText(out, entry.section(':', 0, 0));
                AddText(out, entry.section(':', 1));
            }
        }
        const QString text = in.GetID() == 9003 ? TextOf(in) : QString();
        if (text.startsWith("push ending "))
            PushAndEnd(text.section(' ', 2), out);
        // 9010 and 9999 are not waited for by the client, but its socket
        // takes no next request before an answer: they are answered too.
        peer->SendPacket(out);
        if (in.GetID() == 9003)
        {
            if (text == "exit")
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            else if (text.startsWith("push "))
                Push(text);
        }
    }

  protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (peer)
        {
            // One client at a time.
            XJQSocket refused(descriptor, nullptr);
            refused.Close();
            return;
        }
        peer.reset(new XJQSocket(descriptor, nullptr));
        QObject::connect(peer.get(), &XJQSocket::signalPacketReceived,
                         [this](XJQSocket*, const XJQCSDataPacket* p) { Received(*p); });
        QObject::connect(peer.get(), &XJQSocket::signalConnectionClosed,
                         [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    }
};
} // namespace stub_builder

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int port = 0;
    bool pelta = false, loggcmd = false;
    for (const QString& a : app.arguments().mid(1))
    {
        if (a == "-pelta")
            pelta = true;
        else if (a == "-loggcmd")
            loggcmd = true;
        else if (a.startsWith("-port="))
            port = a.mid(6).toInt();
    }
    if (!pelta || !loggcmd || port <= 0 || port > 65535)
    {
        std::fprintf(stderr, "usage: %s -pelta -loggcmd -port=N\n", argv[0]);
        return 2;
    }
    stub_builder::Server server;
    server.logDir = QString::fromLocal8Bit(qgetenv("CRX_STUB_LOG"));
    if (!qgetenv("CRX_STUB_ACK").isEmpty())
        server.ackID = qgetenv("CRX_STUB_ACK").toInt();
    server.idle.setSingleShot(true);
    server.idle.setInterval(10000);
    QObject::connect(&server.idle, &QTimer::timeout, &app, &QCoreApplication::quit);
    server.idle.start();
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), quint16(port)))
        return 3;
    const int code = app.exec();
    server.peer.reset();
    return code;
}
