// Product net value against the CSI 300 index: {"nodes": [{"name": date, "netValue",
// "huShen300Value"}]}, both changes in percent from the first date (numbers or numeric text).
function renderLineChart(text, height) {
    var data = LumoChart.parse(text);
    if (!data)
        return;
    var nodes = Array.isArray(data.nodes) ? data.nodes : [];
    var dates = [], product = [], index = [];
    nodes.forEach(function (n) {
        if (!n || typeof n !== 'object')
            return;
        dates.push(n.name === undefined || n.name === null ? '' : String(n.name));
        product.push(LumoChart.number(n.netValue));
        index.push(LumoChart.number(n.huShen300Value));
    });
    var percent = function (v) {
        return typeof v === 'number' ? v.toFixed(2) + '%' : '--';
    };
    var option = {
        color: ['rgb(163,14,40)', 'rgb(25,66,124)'],
        tooltip: LumoChart.axisTooltip(function (p) {
            return percent(p.value);
        }),
        legend: { data: ['产品净值涨跌幅', '沪深300涨跌幅'], top: 5, right: 60 },
        toolbox: { show: true, right: 10, top: 0, feature: { saveAsImage: { show: true, title: '保存' } } },
        grid: { top: 40, left: 20, right: 45, bottom: 10, containLabel: true },
        xAxis: { type: 'category', boundaryGap: false, data: dates },
        yAxis: { type: 'value', scale: true, axisLabel: { formatter: '{value} %' },
            splitLine: { lineStyle: { type: 'dashed' } } },
        series: [
            { name: '产品净值涨跌幅', type: 'line', showSymbol: false, data: product },
            { name: '沪深300涨跌幅', type: 'line', showSymbol: false, data: index }
        ]
    };
    LumoChart.draw(option, height);
}
