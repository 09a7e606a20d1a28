// The web pages that the demo's login.ini names beside the service: the maker's home page,
// its microblog, the help centre, the product page of the installer, the customer-service
// chat and the download page of the meeting tool. The demo has none of them; each address
// answers a short page in Chinese that says what it stands for, so that a link of the
// program leads somewhere readable instead of to the service's "no such function".
#include "serviceemulator.h"

namespace emulator {

namespace {

struct DemoWebPage
{
    const char *path;
    const char *title;
    const char *text;
};

const DemoWebPage kPages[] = {
    {"/", "厂商官网（演示）",
     "此演示环境中没有厂商官网。正式使用时，“关于”窗口中的官网按钮在浏览器中打开厂商的官方网站。"},
    {"/weibo", "官方微博（演示）",
     "此演示环境中没有官方微博页面。正式使用时，“关于”窗口中的微博按钮在浏览器中打开厂商的官方微博。"},
    {"/index.php", "帮助中心（演示）",
     "此演示环境中没有在线帮助中心。正式使用时，菜单中的“帮助中心”在浏览器中打开厂商的在线帮助文档。"},
    {"/analyze.html", "产品下载（演示）",
     "此演示环境中没有产品下载页面。正式使用时，这里是厂商网站上本程序安装程序的下载页面。"},
    {"/customer-service.html", "在线咨询（演示）",
     "此演示环境中没有在线客服。正式使用时，此窗口显示客服服务商的在线对话页面，可以在这里与客服人员交谈。"},
    {"/tool.html", "股东大会现场服务工具下载（演示）",
     "此演示环境中不提供股东大会现场服务工具的下载。正式使用时，本机没有安装该工具时，这里是它的下载页面。"},
};

QByteArray pageBody(const DemoWebPage &page)
{
    const QString title = QString::fromUtf8(page.title).toHtmlEscaped();
    const QString text = QString::fromUtf8(page.text).toHtmlEscaped();
    const QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
        "body { margin: 0; padding: 48px 56px; background: #fff; color: #333;"
        " font-family: \"微软雅黑\", \"Microsoft YaHei\", \"Noto Sans CJK SC\", sans-serif; }\n"
        "h1 { font-size: 22px; font-weight: normal; color: rgb(16, 142, 233); margin: 0 0 20px; }\n"
        "p { font-size: 15px; line-height: 1.8; margin: 0 0 12px; }\n"
        ".note { color: #888; font-size: 13px; }\n"
        "</style>\n</head>\n<body>\n<h1 id=\"title\">%1</h1>\n<p id=\"text\">%2</p>\n"
        "<p class=\"note\">本页由本机的演示服务提供。</p>\n</body>\n</html>\n")
                             .arg(title, text);
    return html.toUtf8();
}

} // namespace

void registerWebPageRoutes(ServiceEmulator &emu)
{
    for (const DemoWebPage &page : kPages) {
        const QByteArray body = pageBody(page);
        emu.addRoute(QString::fromLatin1(page.path), [body](const Request &) {
            Response response;
            response.contentType = "text/html; charset=UTF-8";
            response.body = body;
            return response;
        });
    }
}

} // namespace emulator
