// Holdings of a fund (or of a fund company's funds) over report dates: {"nodes": [{"name":
// date, "locHoldingDatas": holding in the company's registers, "sharehdHoldingDatas":
// shares held as reported, "fundShares": fund shares, "assignDescription": [index, 0, text]
// where a distribution scheme fell since the previous date]}. Figures are numeric text.
var NAMES = ['登记持股数(股)', '披露持股数(股)', '基金份额(份)', '分配方案'];

function renderLineChart(text, height) {
    var data = LumoChart.parse(text);
    if (!data)
        return;
    var nodes = Array.isArray(data.nodes) ? data.nodes : [];
    var dates = [], local = [], reported = [], shares = [], schemes = [];
    nodes.forEach(function (n) {
        if (!n || typeof n !== 'object')
            return;
        var i = dates.length;
        dates.push(n.name === undefined || n.name === null ? '' : String(n.name));
        local.push(LumoChart.number(n.locHoldingDatas));
        reported.push(LumoChart.number(n.sharehdHoldingDatas));
        shares.push(LumoChart.number(n.fundShares));
        var a = n.assignDescription;
        if (Array.isArray(a) && a.length >= 3) {
            var at = typeof a[0] === 'number' ? a[0] : i;
            schemes.push({ value: [at, typeof a[1] === 'number' ? a[1] : 0], description: String(a[2]) });
        }
    });
    var label = { show: false };
    var option = {
        color: ['rgb(163,14,40)', 'rgb(255,128,0)', 'rgb(25,66,124)', 'rgb(233,178,29)'],
        tooltip: LumoChart.axisTooltip(function (p) {
            if (p.seriesType === 'scatter')
                return p.data.description;
            return typeof p.value === 'number' ? p.value.toLocaleString('zh-CN') : '--';
        }),
        legend: { data: NAMES, top: 5, right: 60 },
        toolbox: { show: true, right: 10, top: 0, feature: { saveAsImage: { show: true, title: '保存' } } },
        grid: { top: 60, left: '2%', right: '2%', bottom: 10, containLabel: true },
        xAxis: { type: 'category', boundaryGap: true, data: dates, axisPointer: { type: 'shadow' } },
        yAxis: [
            { type: 'value', name: '持股数(股)', position: 'left', axisLine: { show: true } },
            { type: 'value', name: '基金份额(份)', position: 'right', axisLine: { show: true },
                splitLine: { show: true, lineStyle: { type: 'dashed' } } }
        ],
        series: [
            { name: NAMES[0], type: 'line', data: local, label: label },
            { name: NAMES[1], type: 'line', data: reported, label: label },
            { name: NAMES[2], type: 'bar', yAxisIndex: 1, barMaxWidth: 30, data: shares,
                itemStyle: { barBorderRadius: [3, 3, 0, 0], opacity: 0.45 } },
            { name: NAMES[3], type: 'scatter', symbol: 'pin', symbolSize: 28, data: schemes, z: 5,
                label: { show: true, formatter: '分配', fontSize: 10, color: '#fff' } }
        ]
    };
    LumoChart.draw(option, height);
}
