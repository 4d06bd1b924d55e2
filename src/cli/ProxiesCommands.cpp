// proxies: the queue and proxy commands of the window's second tab.
#include <memory>

#include "cli/CliOptions.h"
#include "cli/Subcommands.h"
#include "proxytest/ProxyTestRun.h"
#include "queue/GoodProxies.h"
#include "queue/ProxyIntegration.h"
#include "queue/ProxyList.h"
#include "queue/QueueStatistics.h"

namespace vorlat::cli {
namespace {

// The queue (a ReGet queue or an aria2 input or session file) and the proxy list.
struct QueueArguments {
    // An option pointer stays null when AddTo was told to leave that option out.
    std::string queue, proxies;
    CLI::Option* queueOption = nullptr;
    CLI::Option* proxiesOption = nullptr;

    void AddTo(CLI::App& command, bool withQueue, bool withProxies) {
        if (withQueue)
            queueOption = command.add_option(
                "--queue", queue, "the ReGet queue or aria2 input file (EditFileNameWjr)");
        if (withProxies)
            proxiesOption = command.add_option("--proxies", proxies,
                                               "the proxy list, one a line (EditFileNameProxy)");
    }
    // May be called only if AddTo registered --queue, since RequiredText reads the option's count
    // through the pointer. The same holds for Proxies and --proxies: "good" has only the queue and
    // "test" only the list, and each asks just for its own.
    std::string Queue(const CliSession& session) const {
        return RequiredText(queueOption, queue, Defaults(session).EditFileNameWjr);
    }
    std::string Proxies(const CliSession& session) const {
        return RequiredText(proxiesOption, proxies, Defaults(session).EditFileNameProxy);
    }
};

// Both files are required, and a missing one throws UsageError before anything is integrated. The
// callback does not look at the stop flag; RunCli checks for Ctrl+C after it returns.
Subcommand AddIntegrate(CLI::App& proxies) {
    auto arguments = std::make_shared<QueueArguments>();
    CLI::App* command = proxies.add_subcommand(
        "integrate", "Give every download the next proxy of the list: ProxyAdd beside the queue");
    arguments->AddTo(*command, true, true);
    return {command, [arguments](CliSession& session) {
                IntegrateProxyList(arguments->Queue(session), arguments->Proxies(session),
                                   session.context.Log());
                return true;
            }};
}

Subcommand AddStats(CLI::App& proxies) {
    auto arguments = std::make_shared<QueueArguments>();
    CLI::App* command = proxies.add_subcommand(
        "stats", "Count the proxies and the downloads and the downloads per proxy");
    arguments->AddTo(*command, true, true);
    return {command, [arguments](CliSession& session) {
                const SettingsValues& defaults = Defaults(session);
                // TextOption instead of the required form: either name may be empty here, and it
                // is passed on as such without a usage error.
                LogDownloadsPerProxy(
                    TextOption(arguments->queueOption, arguments->queue, defaults.EditFileNameWjr),
                    TextOption(arguments->proxiesOption, arguments->proxies,
                               defaults.EditFileNameProxy),
                    session.results);
                return true;
            }};
}

// Needs the proxy list but not the queue: an absent queue name is passed on as an empty path.
Subcommand AddUnique(CLI::App& proxies) {
    auto arguments = std::make_shared<QueueArguments>();
    CLI::App* command =
        proxies.add_subcommand("unique", "Sort the proxy list and drop empty and repeated lines");
    arguments->AddTo(*command, true, true);
    return {command, [arguments](CliSession& session) {
                const std::string queue = TextOption(arguments->queueOption, arguments->queue,
                                                     Defaults(session).EditFileNameWjr);
                UniqueProxyFile(FilePath(arguments->Proxies(session)), FilePath(queue),
                                session.context.Log());
                return true;
            }};
}

Subcommand AddGood(CLI::App& proxies) {
    auto arguments = std::make_shared<QueueArguments>();
    CLI::App* command = proxies.add_subcommand(
        "good",
        "Collect the proxies of the finished downloads into GoodProxy.txt beside the "
        "queue and write WithOnlyGoodProxyAdd");
    arguments->AddTo(*command, true, false);
    return {command, [arguments](CliSession& session) {
                // Gets the work folder beside the queue's name: the settings' folder, or the
                // current one when no settings were read.
                FindGoodProxiesInQueue(arguments->Queue(session), session.WorkFolder(),
                                       session.context.Log());
                return true;
            }};
}

Subcommand AddTest(CLI::App& proxies) {
    struct Arguments {
        QueueArguments files;
        TestChoice choice;
        std::string testUrl, keyUrl;
        // One proxy at a time unless --at-once says otherwise.
        int atOnce = 1;
        CLI::Option* testUrlOption = nullptr;
        CLI::Option* keyUrlOption = nullptr;
    };
    auto arguments = std::make_shared<Arguments>();
    CLI::App* command = proxies.add_subcommand(
        "test",
        "Fetch pages through every proxy of the list and keep the working ones in "
        "WorkingProxy.txt beside it");
    arguments->files.AddTo(*command, false, true);
    // The three flags write straight into the shared choice, which the callback later copies and
    // completes with the page and its key.
    command->add_flag("--google", arguments->choice.google, "fetch Google's home page");
    command->add_flag("--yandex", arguments->choice.yandex, "fetch Yandex's home page");
    command->add_flag("--maker", arguments->choice.maker, "fetch the maker's test page");
    arguments->testUrlOption = command->add_option(
        "--url", arguments->testUrl, "fetch this page (EditTestURL) and look for --key in it");
    arguments->keyUrlOption =
        command->add_option("--key", arguments->keyUrl, "the text the page of --url must hold");
    // The range is checked during the parse, so 0 or 65 ends with the usage status and the
    // callback never runs.
    command->add_option("--at-once", arguments->atOnce, "proxies tested at the same time")
        ->check(CLI::Range(1, 64));
    return {command, [arguments](CliSession& session) {
                TestChoice choice = arguments->choice;
                // The address may come from the settings, but that alone does not select the page
                // below. With an address in the settings, --key by itself turns the test on, while
                // giving neither option leaves it off, and --url "" leaves it off whatever the
                // settings hold.
                choice.testUrl = TextOption(arguments->testUrlOption, arguments->testUrl,
                                            Defaults(session).EditTestURL);
                // The key has no setting to fall back on, so it is empty unless --key is given.
                choice.keyUrl = TextOption(arguments->keyUrlOption, arguments->keyUrl, {});
                // The user's page is tested when it or its key is named here.
                choice.userPage =
                    !choice.testUrl.empty() &&
                    (arguments->testUrlOption->count() > 0 || arguments->keyUrlOption->count() > 0);
                ProxyTestRunSetup setup;
                setup.test.workFolder = session.WorkFolder();
                setup.atOnce = arguments->atOnce;
                // The run asks for the choice through a function. Here it returns the same
                // captured copy on each call, so the choice cannot change while the proxies are
                // being tested.
                setup.readChoice = [choice] { return choice; };
                RunProxyTest(arguments->files.Proxies(session), setup, session.context);
                // A test that was asked to stop is reported as not done, unlike the four commands
                // above, which return true whenever they finish without an exception.
                return !session.context.StopRequested();
            }};
}

}  // namespace

// The parent command is only a container and is not in the returned list: RunCli looks for the
// inner command that was parsed and calls its callback.
std::vector<Subcommand> AddProxiesCommands(CLI::App& program) {
    CLI::App* proxies = program.add_subcommand(
        "proxies", "The queue and proxy commands on a ReGet queue or aria2 file and a proxy list");
    // "proxies" without an inner command is a parse error, so it ends with the usage text.
    proxies->require_subcommand(1);
    // The elements of a braced list are evaluated from left to right, so the commands are
    // registered in the order written here.
    return {AddIntegrate(*proxies), AddStats(*proxies), AddUnique(*proxies), AddGood(*proxies),
            AddTest(*proxies)};
}

}  // namespace vorlat::cli
