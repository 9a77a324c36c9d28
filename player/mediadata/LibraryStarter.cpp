/*
 * Builds the fixed records a new library is seeded with, each from UTF-8 literals through make().
 * The list is grouped by type code "1" to "5". Types "1" to "3" have regions 0 to 3 and the rest
 * -1. The description field varies by type: a broadcast schedule for "1" and "2", a singer for
 * "3", a genre for "4" and "5". Type "3" content holds lyrics whose lines are separated by "\n".
 */
#include "mediadata/LibraryStarter.h"

namespace LibraryStarter {
namespace {
// Fills one record field by field; every text argument goes through QString::fromUtf8, so the
// literals must stay UTF-8 encoded in this source. All five text parameters are plain const char*,
// so passing two of them in the wrong order still compiles and silently puts the text in the wrong
// field.
LibraryRecord make(const char *type, int region, const char *name, const char *address,
                   const char *country, const char *description, const char *content)
{
    LibraryRecord record;
    // The type is kept as text, a digit string such as "3", not as a number.
    record.type = QString::fromUtf8(type);
    // Region is the only numeric field; -1 is used for every record of types "4" and "5".
    record.region = region;
    record.name = QString::fromUtf8(name);
    record.address = QString::fromUtf8(address);
    record.country = QString::fromUtf8(country);
    record.description = QString::fromUtf8(description);
    record.content = QString::fromUtf8(content);
    return record;
}

} // namespace

// Returns a freshly built list on each call, in the order written below, with nothing cached
// between calls.
QList<LibraryRecord> records()
{
    // Records appear by type, then by region within the type. The one exception is the last type
    // "3" record, which has region 0 but comes after the region 3 ones. Each type "3" region holds
    // two records, and region 0 gets a third from that trailing one.
    return {
        make("1", 0, "晨光新闻台", "mms://tv.example.com/live/chenguang", "中国", "每日 06:00-24:00", "以新闻和天气为主的综合频道，整点播报。"),
        make("1", 0, "青山纪录频道", "mms://tv.example.com/live/qingshan", "中国", "全天", "自然、人文和地理纪录片。"),
        make("1", 1, "海港财经台", "mms://tv.example.net/live/haigang", "香港", "周一至周五 08:00-18:00", "股市行情和财经访谈。"),
        make("1", 1, "宝岛综艺台", "rtsp://tv.example.net/live/baodao.rm", "台湾", "每晚 19:00-23:00", "综艺节目和连续剧重播。"),
        make("1", 2, "樱花动画台", "mms://tv.example.org/live/sakura", "日本", "全天", "动画片和儿童节目。"),
        make("1", 2, "汉江音乐台", "mms://tv.example.org/live/hangang", "韩国", "每日 10:00-02:00", "流行音乐排行和演唱会。"),
        make("1", 3, "大西洋新闻", "mms://tv.example.com/live/atlantic", "英国", "全天", "英语国际新闻频道。"),
        make("1", 3, "阿尔卑斯风光", "rtsp://tv.example.com/live/alps.rm", "瑞士", "全天", "山地风光实景直播。"),
        make("2", 0, "城市之声", "mms://radio.example.com/live/chengshi", "中国", "全天", "本地路况、新闻和生活资讯。"),
        make("2", 0, "古韵戏曲台", "rtsp://radio.example.com/live/xiqu.ra", "中国", "每日 08:00-22:00", "京剧、越剧、黄梅戏选段。"),
        make("2", 1, "维港之夜", "mms://radio.example.net/live/weigang", "香港", "每晚 20:00-02:00", "粤语老歌和夜间谈话节目。"),
        make("2", 1, "阿里山电台", "mms://radio.example.net/live/alishan", "台湾", "全天", "民歌和乡土节目。"),
        make("2", 2, "东京爵士", "rtsp://radio.example.org/live/tokyojazz.ra", "日本", "全天", "爵士乐不间断播放。"),
        make("2", 2, "首尔清晨", "mms://radio.example.org/live/seoulmorning", "韩国", "每日 05:00-09:00", "晨间新闻和轻音乐。"),
        make("2", 3, "巴黎香颂", "mms://radio.example.com/live/chanson", "法国", "全天", "法语香颂和访谈。"),
        make("2", 3, "草原乡村", "rtsp://radio.example.com/live/country.ra", "美国", "全天", "乡村音乐电台。"),
        make("3", 0, "远方的灯", "http://music.example.com/songs/yuanfang.mp3", "中国", "林晓川", "远方有一盏灯\n照着回家的路\n风吹过了山岗\n我还在走"),
        make("3", 0, "小城雨季", "http://music.example.com/songs/xiaocheng.wma", "中国", "苏青", "小城的雨下了一整季\n屋檐下的你还在等\n等一封没有寄出的信"),
        make("3", 1, "霓虹街角", "http://music.example.net/songs/nihong.mp3", "香港", "陈家朗", "霓虹照亮街角\n人群来了又散\n只有这首歌还在唱"),
        make("3", 1, "海风的信", "http://music.example.net/songs/haifeng.mp3", "台湾", "何雨晴", "海风带来一封信\n写着夏天的名字\n我把它收在贝壳里"),
        make("3", 2, "月下的列车", "http://music.example.org/songs/ressha.mp3", "日本", "山本遥", "月光下的列车\n载着我的思念\n驶向没有终点的远方"),
        make("3", 2, "春天的约定", "http://music.example.org/songs/yakusok.mp3", "韩国", "金敏雅", "春天来的时候\n我们说好再见面\n花开了，你在哪里"),
        make("3", 3, "Northern Lights", "http://music.example.com/songs/northern-lights.mp3", "挪威", "Erik Lund", "Colours in the winter sky\nwe were walking, you and I"),
        make("3", 3, "Harbour Song", "http://music.example.com/songs/harbour-song.mp3", "爱尔兰", "Mary Quinn", "Boats come home at evening\nlanterns on the quay"),
        make("3", 0, "稻田", "http://music.example.com/songs/daotian.mp3", "中国", "周立", "金色的稻田\n是父亲的笑脸"),
        make("4", -1, "极速追踪", "rtsp://film.example.com/movies/zhuizong.rm", "中国", "动作片", "一名快递员卷入城市追逐的动作故事。"),
        make("4", -1, "隔壁的厨师", "rtsp://film.example.com/movies/chushi.rm", "中国", "喜剧片", "两家餐馆的老板斗气又和好的喜剧。"),
        make("4", -1, "雨后的车站", "mms://film.example.net/movies/chezhan.wmv", "台湾", "言情片", "在小站相遇的两个人，十年后再次重逢。"),
        make("4", -1, "旧楼十三层", "rtsp://film.example.net/movies/shisan.rm", "香港", "恐怖片", "一栋旧楼里不存在的第十三层。"),
        make("4", -1, "冰川救援", "mms://film.example.org/movies/bingchuan.wmv", "美国", "惊险片", "登山队在冰川上等待救援的三天。"),
        make("4", -1, "星海归途", "mms://film.example.org/movies/xinghai.wmv", "中国", "科幻片", "远航飞船在返回地球途中发现一颗新行星。"),
        make("4", -1, "第九个月亮", "rtsp://film.example.org/movies/yueliang.rm", "日本", "科幻片", "一颗新月亮出现后，潮汐和人心都变了。"),
        make("4", -1, "三代人", "rtsp://film.example.com/movies/sandai.rm", "中国", "伦理片", "一个家庭三代人关于老房子的争执。"),
        make("4", -1, "纸飞机", "http://film.example.com/movies/zhifeiji.wmv", "中国", "动画片", "一只纸飞机飞遍全城的冒险。"),
        make("5", -1, "街头篮球", "http://games.example.com/play/lanqiu.swf", "中国", "运动类", "三对三街头篮球，方向键移动，空格投篮。"),
        make("5", -1, "方块花园", "http://games.example.com/play/huayuan.swf", "中国", "益智类", "把同色花朵连成一行即可消除。"),
        make("5", -1, "数字迷宫", "http://games.example.net/play/migong.swf", "日本", "益智类", "按数字顺序走出迷宫。"),
        make("5", -1, "灯塔之谜", "http://games.example.net/play/dengta.swf", "中国", "故事类", "在海边小镇寻找灯塔熄灭的原因。"),
        make("5", -1, "笨笨猫", "http://games.example.org/play/bencat.swf", "韩国", "幽默类", "帮一只笨手笨脚的猫躲开主人的追赶。"),
        make("5", -1, "节拍鼓手", "http://games.example.org/play/gushou.swf", "美国", "音乐类", "跟着节拍敲鼓，连击越多分数越高。"),
    };
}

} // namespace LibraryStarter
